#include "engine/render/SpriteAtlas.h"

#include <filesystem>
#include <nlohmann/json.hpp>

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
            Log::Error("Atlas \"{}\": bad page entry {}", label, page.dump());
        } else {
            const auto path = (std::filesystem::path(folder) / page.get<std::string>()).string();
            tex = Texture::Load(path);
            if (!tex) Log::Error("Atlas \"{}\": page \"{}\" is missing or unreadable", label, page.get<std::string>());
        }
        atlas->pages_.push_back(std::move(tex));  // keeps page numbers aligned even when one fails
    }
    for (const auto& s : doc["sprites"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Log::Error("Atlas \"{}\": sprite entry without a name: {}", label, s.dump());
            continue;
        }
        const std::string name = s["name"].get<std::string>();
        auto number = [&s](const char* key, double fallback) {
            auto it = s.find(key);
            return it != s.end() && it->is_number() ? it->get<double>() : fallback;
        };
        const double pageIndex = number("page", 0);
        const int page = static_cast<int>(pageIndex);
        if (page < 0 || static_cast<size_t>(page) >= atlas->pages_.size() || page != pageIndex) {
            Log::Error("Atlas \"{}\": sprite \"{}\" names page {} of {}", label, name, pageIndex, atlas->pages_.size());
            continue;
        }
        const auto& tex = atlas->pages_[static_cast<size_t>(page)];
        if (!tex) continue;  // the page's own error is already logged
        const Rect rect{static_cast<float>(number("x", 0)), static_cast<float>(number("y", 0)),
                        static_cast<float>(number("w", 0)), static_cast<float>(number("h", 0))};
        if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
            rect.x + rect.width > static_cast<float>(tex->width()) ||
            rect.y + rect.height > static_cast<float>(tex->height())) {
            Log::Error("Atlas \"{}\": sprite \"{}\" rectangle lies outside its page", label, name);
            continue;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = tex;
        sprite->rect = rect;
        sprite->pivot = {static_cast<float>(number("pivotX", 0.5)), static_cast<float>(number("pivotY", 0.5))};
        const double ppu = number("ppu", 100);
        sprite->pixelsPerUnit = ppu > 0 ? static_cast<float>(ppu) : 100.f;
        sprite->name = name;
        sprite->border = {static_cast<float>(number("borderL", 0)), static_cast<float>(number("borderB", 0)),
                          static_cast<float>(number("borderR", 0)), static_cast<float>(number("borderT", 0))};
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
    return it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (const auto& [name, sprite] : sprites_) out.push_back(name);
    return out;
}

}  // namespace engine
