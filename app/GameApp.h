#pragma once

namespace qm::app {
// Parses the command line, starts the engine and runs the game loop; returns the exit code.
int RunGame(int argc, char** argv);
}  // namespace qm::app
