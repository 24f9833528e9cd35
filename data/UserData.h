#pragma once
#include <map>
#include <optional>
#include <string>

#include "data/LocalDateTime.h"
#include "data/NumericKeyLess.h"
#include "data/StorySaveData.h"

namespace qm {

// Everything the player has earned: the record stored as JSON under "USER_DATA".
struct UserData {
    std::string version;
    // Hint count of format versions up to 22; read once by the migration.
    int hintAcquired = 1;
    // Amount owned per item id ("1" hint, "2" scanner, "3" radar).
    std::map<std::string, int, NumericKeyLess> itemsOwned;
    // Story saves by story id.
    std::map<std::string, StorySaveData, NumericKeyLess> storySaves;
    int stagesPlayed = 0;
    std::optional<LocalDateTime::TimePoint> timeGiveNextFreeHint;
};

}  // namespace qm
