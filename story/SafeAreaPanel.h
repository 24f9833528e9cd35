#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

// Fits its object's rectangle to the device's safe area (a notch, rounded corners, a gesture
// bar), following the area when it changes. The object should fill a screen-sized canvas.
class SafeAreaPanel : public engine::Component {
  public:
    // The anchors for a safe area inside a screen of the given size (pixels, origin bottom-left).
    static engine::Rect Anchors(engine::Rect safeArea, engine::Vec2 screen);

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
    engine::Rect applied_{};
};

}  // namespace qm
