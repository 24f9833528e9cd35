#include "analytics/FPSCounter.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace qm {

void FPSCounter::ToggleFPS(bool show) {
    showFps_ = show;
    if (fps_) fps_->SetText("");
}

void FPSCounter::Update() {
    if (!showFps_) return;
    if (m_timeCounter < m_refreshTime) {
        // Real frame time: a paused game (time scale 0) still shows how fast it draws.
        m_timeCounter += world().time().unscaledDeltaTime();
        ++m_frameCounter;
    } else {
        m_lastFramerate = static_cast<float>(m_frameCounter) / m_timeCounter;
        m_frameCounter = 0;
        m_timeCounter = 0;
    }
    if (fps_) fps_->SetText(fmt::format("FPS: {}", m_lastFramerate));
}

}  // namespace qm
