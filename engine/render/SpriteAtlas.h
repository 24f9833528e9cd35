#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// Named sprites cut from page images. The JSON index lists the pages (file names next to the
// index) and each sprite's page, pixel rectangle, pivot and pixels per unit. A sprite handed
// out holds its atlas, so an atlas is in use for as long as any of its sprites is.
class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
public:
    // Logs and returns null when the index cannot be read; a page that fails to load drops
    // only its own sprites (logged).
    static std::shared_ptr<SpriteAtlas> Load(const std::string& indexFile);
    // Parses an index already in memory; pages resolve against folder.
    static std::shared_ptr<SpriteAtlas> Parse(const std::string& json, const std::string& folder,
                                              const std::string& label);

    // Null (logged) for an unknown name.
    std::shared_ptr<const Sprite> GetSprite(const std::string& name) const;
    bool Contains(const std::string& name) const { return sprites_.count(name) != 0; }
    size_t spriteCount() const { return sprites_.size(); }
    std::vector<std::string> names() const;
    const std::string& label() const { return label_; }

private:
    std::string label_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace engine
