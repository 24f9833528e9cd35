/*
 * Counts frames over a window of unscaled time and keeps their average rate; the text may be
 * attached later and the display switched off.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace qm {

// Shows "FPS: n" in a text, refreshing the value every half second.
class FPSCounter : public engine::Component {
  public:
    explicit FPSCounter(engine::Text* fps = nullptr) : fps_(fps) {}

    engine::Text* fps() const { return fps_.get(); }
    void SetText(engine::Text* fps) { fps_ = fps; }
    void ToggleFPS(bool show);
    bool showFps() const { return showFps_; }
    float lastFramerate() const { return m_lastFramerate; }

    void Update() override;

  private:
    engine::Ref<engine::Text> fps_;
    int m_frameCounter = 0;
    float m_timeCounter = 0;
    // Stays 0 until the first window has ended.
    float m_lastFramerate = 0;
    // Window length in seconds: 30 frames counted over 0.5 show as 60.
    float m_refreshTime = 0.5f;
    bool showFps_ = true;
};

}  // namespace qm
