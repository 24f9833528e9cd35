/*
 * Turns resource paths into files under the package folder and loads them as text, bytes, JSON or
 * shared engine objects. A request for a picture or clip looks in its cache first, then FindFirst
 * checks the path and picks the first existing candidate, and the result is cached under the
 * requested path. Failures are logged and not cached, so a later call tries again. Sprites are
 * built on cached textures, which sets the order in which unused objects can be released.
 */
#include "engine/storage/Resources.h"

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

namespace engine {

namespace fs = std::filesystem;

// Splits the path at separators and refuses a part that is exactly "..". For "img/../x" the second
// part fails even though the result would stay inside, while names such as "a..b" pass. An
// embedded NUL is refused because system calls would end the name there.
bool Resources::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    if (path.front() == '/' || path.front() == '\\') return false;
    // Either separator counts, so that "..\\x" cannot slip through.
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (part == "..") return false;
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator after it, so the loop has not tested it; this catches
    // "img/..".
    return part != "..";
}

std::optional<std::string> Resources::ResolveQuietly(const std::string& path) const {
    if (!IsSafeRelativePath(path)) return std::nullopt;
    // The check must come first: joining with an absolute path would discard the package folder
    // altogether.
    return (fs::path(paths_.Package()) / path).string();
}

std::optional<std::string> Resources::Resolve(const std::string& path) const {
    auto file = ResolveQuietly(path);
    if (!file) Log::Error("resources: refused path \"{}\" (absolute or outside the assets)", path);
    return file;
}

bool Resources::Exists(const std::string& path) const {
    auto file = ResolveQuietly(path);
    std::error_code ec;
    // Directories do not count, and the error code turns a failed lookup into false instead of an
    // exception.
    return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> Resources::FindFirst(const std::string& what,
                                                const std::vector<std::string>& candidates) const {
    // The candidates must not be empty. Resolving the first one logs a refused path and stops
    // here, so it is not reported a second time as missing.
    if (!Resolve(candidates.front())) return std::nullopt;
    // List order is priority: with both "a.png" and "a.jpg" present, a texture request for "a"
    // takes the png.
    for (auto& c : candidates)
        if (Exists(c)) return ResolveQuietly(c);
    Log::Error("resources: {} \"{}\" not found in {}", what, candidates.front(), paths_.Package());
    return std::nullopt;
}

std::string Resources::LoadText(const std::string& path) {
    auto bytes = LoadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// An empty result can mean an empty file as well as a failure; only the log tells them apart.
std::vector<uint8_t> Resources::LoadBytes(const std::string& path) {
    auto file = FindFirst("file", {path});
    if (!file) return {};
    const Files::ReadResult read = Files::ReadFile(*file, kMaxFileBytes);
    if (!read.ok()) {
        Log::Error("resources: cannot read {}: {}", *file, read.Describe());
        return {};
    }
    return std::vector<uint8_t>(read.bytes.begin(), read.bytes.end());
}

nlohmann::json Resources::LoadRecord(const std::string& path) {
    auto file = FindFirst("record", {path, path + ".json"});
    if (!file) return nullptr;
    const Files::ReadResult read = Files::ReadFile(*file, kMaxFileBytes);
    if (!read.ok()) {
        Log::Error("resources: cannot read {}: {}", *file, read.Describe());
        return nullptr;
    }
    auto doc = nlohmann::json::parse(read.bytes, nullptr, false);
    // Parsing runs with exceptions off, so bad JSON arrives as a discarded value and has to be
    // tested for before use.
    if (doc.is_discarded()) {
        Log::Error("resources: record {} is not valid JSON", path);
        return nullptr;
    }
    return doc;
}

std::shared_ptr<Texture> Resources::LoadTexture(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    auto file = FindFirst("texture", {path, path + ".png", path + ".jpg"});
    if (!file) return nullptr;
    auto texture = Texture::Load(*file);
    if (!texture) {
        Log::Error("resources: texture {} could not be decoded", path);
        return nullptr;
    }
    // The key is the path as requested, not the file found, so "a" and "a.png" are decoded and
    // cached separately.
    textures_[path] = texture;
    return texture;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    auto texture = LoadTexture(path);
    if (!texture) return nullptr;
    // The sprite is named after the file without folder or extension: "ui/button.png" gives
    // "button".
    auto sprite = Sprite::Create(texture, {}, {0.5f, 0.5f}, 100, fs::path(path).stem().string());
    sprites_[path] = sprite;
    return sprite;
}

std::shared_ptr<SpriteAtlas> Resources::LoadAtlas(const std::string& path) {
    if (auto it = atlases_.find(path); it != atlases_.end()) return it->second;
    auto file = FindFirst("atlas", {path + ".json"});
    if (!file) return nullptr;
    auto atlas = SpriteAtlas::Load(*file);
    if (!atlas) {
        Log::Error("resources: atlas {} could not be loaded", path);
        return nullptr;
    }
    atlases_[path] = atlas;
    return atlas;
}

std::shared_ptr<AudioClip> Resources::LoadClip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto file = FindFirst("clip", {path + ".ogg", path + ".wav", path});
    if (!file) return nullptr;
    auto clip = AudioClip::Load(*file);
    if (!clip) {
        Log::Error("resources: clip {} could not be loaded", path);
        return nullptr;
    }
    clips_[path] = clip;
    return clip;
}

namespace {
// A use count of 1 means that the cache holds the only reference.
template <typename Cache>
size_t EraseUnshared(Cache& cache) {
    return std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}
}  // namespace

size_t Resources::ReleaseUnused() {
    // Sprites first: a loose sprite is what holds its texture.
    const size_t sprites = EraseUnshared(sprites_);
    // The sprite pass is a separate statement because C++ does not fix the order in which operands
    // of + are evaluated. An unheld sprite and its otherwise unheld texture then both go in one
    // call, giving 2.
    return sprites + EraseUnshared(textures_) + EraseUnshared(atlases_);
}

// This drops only the cache's references. Objects held elsewhere live on, and loading their path
// again makes a second instance.
void Resources::Clear() {
    textures_.clear();
    sprites_.clear();
    atlases_.clear();
    clips_.clear();
}

}  // namespace engine
