#pragma once
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

namespace qm {

// The packed record of a player item ("PlayerItemData/{id}"). item_name is part of analytics
// event names, so it is a stable single word ("Hint", "Scanner", "Radar").
struct PlayerItemData {
    int id = 0;
    std::string item_name;
    std::string shop_description;
    std::shared_ptr<const engine::Sprite> iconSprite;
};

}  // namespace qm
