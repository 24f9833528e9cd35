/*
 * Builds a theme from its JSON record and finds sprites in the theme's atlases. GetImage walks the
 * atlas names in order, and each one is loaded through the ThemeManager, whose cache keeps
 * repeated searches from reading the same file again. The collection itself holds only names, so
 * it can be created before any atlas is loaded.
 */
#include "services/ThemeAssetCollection.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "services/ThemeManager.h"
#include "services/ThemePaths.h"

namespace qm {

ThemeAssetCollection::ThemeAssetCollection(std::string name, std::vector<std::string> spriteAtlasPaths)
    : name_(std::move(name)), spriteAtlasPaths_(std::move(spriteAtlasPaths)) {}

std::shared_ptr<const ThemeAssetCollection> ThemeAssetCollection::FromRecord(const std::string& id,
                                                                             const nlohmann::json& record) {
    std::string name = id;
    std::vector<std::string> atlases;
    // A record of another type still gives a usable theme: it is named after its id and finds no
    // pictures.
    if (!record.is_object()) {
        engine::Log::Error("Theme record {} is not an object; it has no atlases", id);
        return std::make_shared<ThemeAssetCollection>(std::move(name), std::move(atlases));
    }
    if (auto it = record.find("name"); it != record.end() && it->is_string() && !it->get<std::string>().empty())
        name = it->get<std::string>();
    if (auto it = record.find("spriteAtlasPaths"); it != record.end()) {
        if (!it->is_array()) {
            engine::Log::Error("Theme record {}: spriteAtlasPaths is not a list", id);
        } else {
            // Valid entries keep their order, which decides the winner when two atlases hold the
            // same name. With ["UI", "", 5] only "UI" is kept and the other two are logged.
            for (const auto& entry : *it) {
                if (entry.is_string() && !entry.get<std::string>().empty())
                    atlases.push_back(entry.get<std::string>());
                else
                    engine::Log::Error("Theme record {}: skipped atlas name {}", id, entry.dump());
            }
        }
    }
    return std::make_shared<ThemeAssetCollection>(std::move(name), std::move(atlases));
}

std::shared_ptr<const engine::Sprite> ThemeAssetCollection::GetImage(const std::string& name) const {
    for (const auto& atlasName : spriteAtlasPaths_) {
        auto atlas = GetSpriteAtlas(atlasName);
        // Contains first: GetSprite logs every miss, and a miss in an early atlas is normal.
        if (atlas && atlas->Contains(name)) return atlas->GetSprite(name);
    }
    return nullptr;
}

std::shared_ptr<engine::SpriteAtlas> ThemeAssetCollection::GetSpriteAtlas(const std::string& atlasName) const {
    // The path uses the theme's name, which may come from the record and differ from the id it was
    // loaded by.
    ThemeResource loaded = ThemeManager::Instance().LoadObject(ThemePaths::ThemedAtlas(name_, atlasName));
    // Nothing loaded, a single sprite and an audio clip all fail this test and give null.
    if (auto* atlas = std::get_if<std::shared_ptr<engine::SpriteAtlas>>(&loaded)) return *atlas;
    return nullptr;
}

}  // namespace qm
