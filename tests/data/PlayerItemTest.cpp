/*
 * Checks the player item table: the starting amount for an item id, and the item records read from
 * JSON files in the package. The files must be in place before the first query, because that query
 * triggers the loading.
 */
#include <gtest/gtest.h>

#include "data/PlayerItem.h"
#include "engine/render/Sprite.h"
#include "tests/data/DataFixture.h"

namespace qm {
namespace {

using engine::LogType;
using testing::DataTest;
using PlayerItemTest = DataTest;

TEST_F(PlayerItemTest, DefaultAmountsAreKeyedByDecimalId) {
    // Keys are compared as text, so "01" is not item 1 and gets 0, like unknown ids.
    const std::vector<std::pair<std::string, int>> cases = {{"1", 1}, {"2", 2}, {"3", 2}, {"7", 0}, {"", 0}, {"01", 0}};
    for (const auto& [key, amount] : cases) EXPECT_EQ(PlayerItem::GetDefaultAmount(key), amount) << key;
}

TEST_F(PlayerItemTest, RecordsLoadOnFirstUseAndAMissingOneIsAnError) {
    WriteAtlas("UI/Skin", {"icon_hint"});
    WriteAsset("PlayerItemData/1.json",
               R"({"id": 1, "item_name": "Hint", "shop_description": "Points at\nan object",
                   "iconSprite": {"atlas": "UI/Skin", "sprite": "icon_hint"}})");
    WriteAsset("PlayerItemData/2.json", R"({"id": 2, "item_name": "Scanner", "shop_description": "Sweeps"})");
    // The name is a number, so this record is refused. No call before the log check asks for item
    // 3, which shows that the first use loads all records and that a bad one does not stop the
    // others.
    WriteAsset("PlayerItemData/3.json", R"({"id": 3, "item_name": 7})");
    EXPECT_EQ(PlayerItem::GetItemName(1), "Hint");
    EXPECT_EQ(PlayerItem::GetItemName(2), "Scanner");
    const PlayerItemData* hint = PlayerItem::GetItemData(1);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->shop_description, "Points at\nan object");
    ASSERT_TRUE(hint->iconSprite);
    EXPECT_EQ(hint->iconSprite->name, "icon_hint");

    EXPECT_TRUE(log_.Contains("Item record PlayerItemData/3 cannot be read", LogType::Error));
    EXPECT_EQ(PlayerItem::GetItemName(3), "");
    EXPECT_FALSE(PlayerItem::GetItemData(9));
    EXPECT_TRUE(log_.Contains("No item data with id 9 exist", LogType::Error));
}

}  // namespace
}  // namespace qm
