/*
 * Gives the log names of the reward outcomes.
 */
#include "ads/RewardResult.h"

namespace qm {

const char* ToString(RewardResult::Type type) {
    switch (type) {
        case RewardResult::Type::LoadFailed: return "LoadFailed";
        case RewardResult::Type::Finished: return "Finished";
        case RewardResult::Type::Canceled: return "Canceled";
        case RewardResult::Type::Loading: return "Loading";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "LoadFailed";
}

}  // namespace qm
