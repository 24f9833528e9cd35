#include "app/GameApp.h"

#include "engine/Engine.h"

namespace qm::app {
int RunGame(int, char**) {
    engine::Engine eng;
    for (int i = 0; i < 10; ++i) eng.Step();
    return 0;
}
}  // namespace qm::app
