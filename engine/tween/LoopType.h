#pragma once

namespace engine {
// Restart jumps back to the start each loop; Yoyo runs every other loop backwards.
enum class LoopType { Restart, Yoyo };
}  // namespace engine
