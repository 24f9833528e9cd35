#pragma once
#include <string>

namespace qm {

// The kind of a mini-game stage; its name is the second component of the stage's atlas path.
enum class MiniGameMode { NotSet = 0, Topic = 1, Standard = 2, Special = 3 };

std::string ToString(MiniGameMode mode);

}  // namespace qm
