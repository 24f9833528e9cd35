#pragma once

namespace engine {
class Engine;
}

namespace qm {

// "MiniGame" (one endless run over the whole safe area) and "ModeSelect" (the mode carousel).
void RegisterEndlessScenes(engine::Engine& engine);

}  // namespace qm
