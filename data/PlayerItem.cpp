/*
 * Loads item records from the packed resources into a map held by the current engine and serves
 * them by id. GetItemData() goes through State(), which loads the three known items on the first
 * lookup, while LoadData() reads one record and can also be called directly to add or refresh it.
 * A record that fails to load does not enter the map, so looking it up logs an error and gives
 * null.
 */
#include "data/PlayerItem.h"

#include <fmt/format.h>

#include <map>
#include <optional>

#include "data/Const.h"
#include "data/JsonFieldReader.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Resources.h"

namespace qm {

namespace {

struct PlayerItemState {
    bool loaded = false;
    // Map nodes stay in place when others are added, so pointers handed to callers stay valid
    // while the state lives. Loading an id again overwrites the record behind them.
    std::map<int, PlayerItemData> items;
};

// Made on first use for the current engine, and gone with it.
PlayerItemState& EngineState() { return engine::Engine::Current().context<PlayerItemState>(); }

// The icon is either a loose sprite path or {"atlas": path, "sprite": name}.
std::shared_ptr<const engine::Sprite> LoadIcon(const nlohmann::json& icon, int id) {
    engine::Resources& resources = engine::Engine::Current().resources();
    if (icon.is_string()) return resources.LoadSprite(icon.get<std::string>());
    // contains() must come before each access, because operator[] on a const json needs the key to
    // exist.
    if (icon.is_object() && icon.contains("atlas") && icon["atlas"].is_string() && icon.contains("sprite") &&
        icon["sprite"].is_string()) {
        auto atlas = resources.LoadAtlas(icon["atlas"].get<std::string>());
        return atlas ? atlas->GetSprite(icon["sprite"].get<std::string>()) : nullptr;
    }
    if (!icon.is_null()) engine::Log::Error("Item data {}: iconSprite is neither a path nor an atlas sprite", id);
    return nullptr;
}

PlayerItemState& State() {
    PlayerItemState& state = EngineState();
    if (!state.loaded) {
        // Set before loading, so a lookup made meanwhile would not start it again. A record that
        // failed is not retried by later lookups; only a direct LoadData() call does that.
        state.loaded = true;
        for (int id : {Const::itemHintId, Const::itemScannerId, Const::itemRadarId}) PlayerItem::LoadData(id);
    }
    return state;
}

}  // namespace

std::string PlayerItem::GetResPath(int id) { return fmt::format("PlayerItemData/{0}", id); }

const PlayerItemData* PlayerItem::LoadData(int id) {
    // Uses EngineState() rather than State(), because State() itself calls this method to fill the
    // map.
    PlayerItemState& state = EngineState();
    nlohmann::json record = engine::Engine::Current().resources().LoadRecord(GetResPath(id));
    if (record.is_null()) return nullptr;  // the loader has logged why
    PlayerItemData item;
    item.id = id;
    JsonFieldReader reader(record, fmt::format("item data {}", id));
    // An "id" in the record replaces item.id, but the map key below remains the argument: a record
    // loaded as 2 that says 9 is still found under 2.
    reader.Int("id", item.id);
    reader.String("item_name", item.item_name);
    reader.String("shop_description", item.shop_description);
    if (!reader.ok()) {
        engine::Log::Error("Item record {} cannot be read: {}", GetResPath(id), reader.error());
        return nullptr;
    }
    // The icon is optional: if it is absent or cannot be loaded, the item is still registered,
    // with no sprite from here.
    if (auto it = record.find("iconSprite"); it != record.end()) item.iconSprite = LoadIcon(*it, id);
    // The slot is touched only once the record has been read, so a failed reload leaves the
    // earlier record in place.
    auto& slot = state.items[id];
    slot = std::move(item);
    return &slot;
}

const PlayerItemData* PlayerItem::GetItemData(int id) {
    PlayerItemState& state = State();
    auto it = state.items.find(id);
    if (it == state.items.end()) {
        engine::Log::Error("No item data with id {0} exist", id);
        return nullptr;
    }
    return &it->second;
}

std::string PlayerItem::GetItemName(int id) {
    const PlayerItemData* item = GetItemData(id);
    return item ? item->item_name : std::string();
}

// Keys are matched as text, so "01" gives 0 although "1" gives 1. The item records are not
// consulted.
int PlayerItem::GetDefaultAmount(const std::string& key) {
    static const std::map<std::string, int> kDefaults{{"1", 1}, {"2", 2}, {"3", 2}};
    auto it = kDefaults.find(key);
    return it == kDefaults.end() ? 0 : it->second;
}

void PlayerItem::ResetForTests() { engine::Engine::ResetCurrentContext<PlayerItemState>(); }

}  // namespace qm
