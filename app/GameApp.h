#pragma once
#include <string>
#include <vector>

namespace engine {
struct EngineConfig;
}

namespace qm::app {
struct Options;

// Exit code for a bad command line or an unknown first scene.
inline constexpr int kExitBadArguments = 2;
// Exit code when the game could not finish its work (e.g. the exit screenshot failed).
inline constexpr int kExitFailure = 1;

// The engine's configuration for a validated command line. Without --seed a headless run
// takes the fixed default seed and a windowed one a fresh seed.
engine::EngineConfig EngineConfigFor(const Options& options);

// Parses the command line, starts the engine and runs the game loop; returns the exit code.
int RunGame(int argc, char** argv);
int RunGame(const std::vector<std::string>& args);
}  // namespace qm::app
