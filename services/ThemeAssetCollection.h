#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
class SpriteAtlas;
}  // namespace engine

namespace qm {

// One theme: its id and the names of its sprite atlases, in search order. Read from the
// record "Themes/{id}": {"name": "christmas", "spriteAtlasPaths": ["UI"]}.
class ThemeAssetCollection {
public:
    ThemeAssetCollection(std::string name, std::vector<std::string> spriteAtlasPaths);

    // The record's own "name" wins over the id only when it is a non-empty string; a bad
    // "spriteAtlasPaths" entry is logged and skipped.
    static std::shared_ptr<const ThemeAssetCollection> FromRecord(const std::string& id, const nlohmann::json& record);

    const std::string& name() const { return name_; }
    const std::vector<std::string>& spriteAtlasPaths() const { return spriteAtlasPaths_; }

    // The first picture called `name` in the theme's atlases, in order; an atlas that cannot be
    // loaded is skipped. Null when no atlas has it.
    std::shared_ptr<const engine::Sprite> GetImage(const std::string& name) const;
    // "ThemedSpriteAtlases/{theme}/{atlasName}" through ThemeManager::Instance().LoadObject,
    // or null when that is not a sprite atlas.
    std::shared_ptr<engine::SpriteAtlas> GetSpriteAtlas(const std::string& atlasName) const;

private:
    std::string name_;
    std::vector<std::string> spriteAtlasPaths_;
};

using ThemePtr = std::shared_ptr<const ThemeAssetCollection>;

}  // namespace qm
