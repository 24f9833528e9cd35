/*
 * Looks a sprite up by name in the skin atlas, testing first for the atlas's JSON and then for the
 * name, so either gap gives null.
 */
#include "game/GameSkin.h"

#include "engine/Engine.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Resources.h"

namespace qm {

std::shared_ptr<const engine::Sprite> GameSkinSprite(const std::string& name) {
    auto& resources = engine::Engine::Current().resources();
    if (!resources.Exists("UI/Skin.json")) return nullptr;
    auto atlas = resources.LoadAtlas("UI/Skin");
    if (!atlas || !atlas->Contains(name)) return nullptr;
    return atlas->GetSprite(name);
}

}  // namespace qm
