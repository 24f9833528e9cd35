/*
 * Turns a mini-game mode into its name; NotSet and any value outside the enum give "NotSet".
 */
#include "endless/MiniGameMode.h"

namespace qm {

std::string ToString(MiniGameMode mode) {
    switch (mode) {
        case MiniGameMode::Topic: return "Topic";
        case MiniGameMode::Standard: return "Standard";
        case MiniGameMode::Special: return "Special";
        case MiniGameMode::NotSet: break;
    }
    return "NotSet";
}

}  // namespace qm
