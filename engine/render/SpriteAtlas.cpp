#include "engine/render/SpriteAtlas.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonExcerpt.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {
// An index lists a few hundred sprites.
constexpr size_t kMaxIndexBytes = size_t{16} << 20;

bool IsPlainFileName(const std::string& name) {
    // Pages live next to the index: no folders, no way out of it.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

// Larger than any page side, small enough that every value converts to float exactly enough.
constexpr double kMaxSpriteNumber = 1 << 24;
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& indexFile) {
    const Files::ReadResult read = Files::ReadFile(indexFile, kMaxIndexBytes);
    if (!read.ok()) {
        Log::Error("Atlas \"{}\": cannot open the index: {}", indexFile, read.Describe());
        return nullptr;
    }
    const std::string folder = std::filesystem::path(indexFile).parent_path().string();
    return Parse(read.bytes, folder, indexFile);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& json, const std::string& folder,
                                                const std::string& label) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array() ||
        !doc.contains("sprites") || !doc["sprites"].is_array()) {
        Log::Error("Atlas \"{}\": the index is not valid JSON with \"pages\" and \"sprites\" lists", label);
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->label_ = label;
    for (const auto& page : doc["pages"]) {
        std::shared_ptr<Texture> tex;
        if (!page.is_string() || !IsPlainFileName(page.get<std::string>())) {
            Log::Error("Atlas \"{}\": bad page entry {}", label, JsonExcerpt(page));
        } else {
            const auto path = (std::filesystem::path(folder) / page.get<std::string>()).string();
            tex = Texture::Load(path);
            if (!tex) Log::Error("Atlas \"{}\": page \"{}\" is missing or unreadable", label, page.get<std::string>());
        }
        atlas->pages_.push_back(std::move(tex));  // keeps page numbers aligned even when one fails
    }
    for (const auto& s : doc["sprites"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Log::Error("Atlas \"{}\": sprite entry without a name: {}", label, JsonExcerpt(s));
            continue;
        }
        const std::string name = s["name"].get<std::string>();
        // Every number is checked as a double, before any conversion could overflow.
        bool inRange = true;
        auto number = [&s, &inRange](const char* key, double fallback) {
            auto it = s.find(key);
            if (it == s.end() || !it->is_number()) return fallback;
            const double v = it->get<double>();
            if (std::isfinite(v) && std::fabs(v) <= kMaxSpriteNumber) return v;
            inRange = false;
            return fallback;
        };
        const double page = number("page", 0);
        if (!inRange || page < 0 || page >= static_cast<double>(atlas->pages_.size()) || page != std::floor(page)) {
            Log::Error("Atlas \"{}\": sprite \"{}\" names page {} of {}", label, name,
                       JsonExcerpt(s.value("page", nlohmann::json(0))), atlas->pages_.size());
            continue;
        }
        const auto& tex = atlas->pages_[static_cast<size_t>(page)];
        if (!tex) continue;  // the page's own error is already logged
        const double x = number("x", 0), y = number("y", 0), w = number("w", 0), h = number("h", 0);
        const double pivotX = number("pivotX", 0.5), pivotY = number("pivotY", 0.5), ppu = number("ppu", 100);
        const double borders[4] = {number("borderL", 0), number("borderB", 0), number("borderR", 0),
                                   number("borderT", 0)};
        if (!inRange) {
            Log::Error("Atlas \"{}\": sprite \"{}\" has a number that is not finite or beyond {}", label, name,
                       kMaxSpriteNumber);
            continue;
        }
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > tex->width() || y + h > tex->height()) {
            Log::Error("Atlas \"{}\": sprite \"{}\" rectangle lies outside its page", label, name);
            continue;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = tex;
        sprite->rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
        sprite->pivot = {static_cast<float>(pivotX), static_cast<float>(pivotY)};
        sprite->pixelsPerUnit = ppu > 0 ? static_cast<float>(ppu) : 100.f;
        sprite->name = name;
        sprite->border = {static_cast<float>(borders[0]), static_cast<float>(borders[1]), static_cast<float>(borders[2]),
                          static_cast<float>(borders[3])};
        if (!atlas->sprites_.emplace(name, std::move(sprite)).second)
            Log::Error("Atlas \"{}\": sprite \"{}\" is listed twice; keeping the first", label, name);
    }
    return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        Log::Error("Atlas \"{}\" has no sprite \"{}\"", label_, name);
        return nullptr;
    }
    // Shares the atlas's count: the cache sees the atlas in use while the sprite is.
    if (auto self = weak_from_this().lock()) return std::shared_ptr<const Sprite>(std::move(self), it->second.get());
    return it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (const auto& [name, sprite] : sprites_) out.push_back(name);
    return out;
}

}  // namespace engine
