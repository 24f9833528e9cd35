#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// How the engine is started: screen, rendering, audio, folders and the clock.
struct EngineConfig {
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420;
    bool headless = true;      // offscreen software rendering, no window
    bool render = true;        // build and draw frames (logic-only tests turn it off)
    bool audio = false;        // open the audio device (else the silent backend)
    double fixedStep = 1.0 / 60.0;  // > 0: fixed-step clock; 0: system clock
    std::string dataDir;       // persistent data folder ("" = XDG default)
    std::string assetsDir;     // packed assets folder ("" = next to the executable)
    std::string contentDir;    // editable content sources for authoring tools ("" = none)
    std::string language;      // system language override ("" = from the environment)
    Rect safeArea;             // pixels, origin bottom-left (empty = the whole screen)
    std::string windowTitle = "Quillmoor";
    uint64_t seed = 0;         // seeds every random choice (Engine::random())
};

}  // namespace engine
