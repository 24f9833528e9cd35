#pragma once
#include <string>

#include "data/PlayerItemData.h"

namespace qm {

// The player items (1 hint, 2 scanner, 3 radar): their packed records and the amounts a new
// player starts with. Records are loaded on first use; tests start afresh with ResetForTests.
class PlayerItem {
public:
    // "PlayerItemData/{id}".
    static std::string GetResPath(int id);
    // Loads and registers the record of an item; null (logged) when it is missing or damaged.
    static const PlayerItemData* LoadData(int id);
    // The record, or null with the error "No item data with id {0} exist".
    static const PlayerItemData* GetItemData(int id);
    // The record's item_name, or "" when there is no record.
    static std::string GetItemName(int id);
    // Starting amount for an item key ("1" -> 1, "2" -> 2, "3" -> 2); 0 for any other key.
    static int GetDefaultAmount(const std::string& key);
    static void ResetForTests();
};

}  // namespace qm
