#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Paths;
class Texture;
struct Sprite;
class SpriteAtlas;
class AudioClip;

// Loads packed resources by path relative to the assets folder. A path that is absolute or
// climbs out with ".." is refused. Textures, sprites, atlases and clips are cached by path
// until Clear(); ReleaseUnused() drops the pictures nothing holds any more (the engine runs it
// whenever a scene is unloaded). A failed load logs an error and gives null (or empty).
class Resources {
public:
    // No packed file is larger (the content database is the largest, a few megabytes).
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;

    explicit Resources(const Paths& paths) : paths_(paths) {}

    std::string LoadText(const std::string& path);
    std::vector<uint8_t> LoadBytes(const std::string& path);
    // Tries the path as given, then with ".png" and ".jpg".
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    // The whole texture as one sprite, pivot in the centre.
    std::shared_ptr<const Sprite> LoadSprite(const std::string& path);
    // "<path>.json" is the atlas index next to its page images.
    std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& path);
    // Tries "<path>.ogg", then "<path>.wav", then the path as given.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    // Parsed JSON; null on any error. Tries the path as given, then with ".json".
    nlohmann::json LoadRecord(const std::string& path);
    bool Exists(const std::string& path) const;
    void Clear();
    // Drops the cached textures, sprites and atlases that only the cache still holds (a sprite
    // of an atlas holds its atlas); returns how many went. Clips stay: they are small and the
    // mixer may still be reading one.
    size_t ReleaseUnused();

    // The file a resource path names inside the package, or nothing (logged) if the path may
    // not be used. Exposed for the loaders of other modules.
    std::optional<std::string> Resolve(const std::string& path) const;
    static bool IsSafeRelativePath(const std::string& path);

private:
    std::optional<std::string> ResolveQuietly(const std::string& path) const;
    // The first candidate that exists, or nothing (logged as missing).
    std::optional<std::string> FindFirst(const std::string& what, const std::vector<std::string>& candidates) const;

    const Paths& paths_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};
}  // namespace engine
