#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>
#include <filesystem>
#include <SDL_thread.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonExcerpt.h"
#include "engine/core/Log.h"
#include "engine/core/UsableCores.h"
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

// Decodes the pages (empty paths skipped) on up to two threads, the caller one of them:
// pages are most of the time a stage takes to open. Textures are made afterwards, on the
// caller's thread, which owns the renderer.
std::vector<Texture::Decoded> DecodePages(const std::vector<std::string>& paths) {
    std::vector<Texture::Decoded> out(paths.size());
    const Texture::DecodeFor target = Texture::Target();
    // Largest first, so that the two threads finish close together.
    std::vector<size_t> order;
    std::vector<uintmax_t> sizes(paths.size(), 0);
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) continue;
        std::error_code ec;
        sizes[i] = std::filesystem::file_size(paths[i], ec);
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&sizes](size_t a, size_t b) { return sizes[a] > sizes[b]; });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < order.size(); k = next++) out[order[k]] = Texture::Decode(paths[order[k]], target);
    };
    std::optional<std::jthread> helper;
    if (order.size() > 1 && UsableCores() > 1)
        helper.emplace([&work] {
            work();
            // SDL keeps per-thread state (its error text) for threads it did not start; a
            // thread of ours frees it before it ends.
            SDL_TLSCleanup();
        });
    work();
    return out;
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
    std::vector<std::string> pagePaths;  // empty for a bad entry
    for (const auto& page : doc["pages"]) {
        if (!page.is_string() || !IsPlainFileName(page.get<std::string>())) {
            Log::Error("Atlas \"{}\": bad page entry {}", label, JsonExcerpt(page));
            pagePaths.emplace_back();
        } else {
            pagePaths.push_back((std::filesystem::path(folder) / page.get<std::string>()).string());
        }
    }
    std::vector<Texture::Decoded> decoded = DecodePages(pagePaths);
    for (size_t i = 0; i < decoded.size(); ++i) {
        std::shared_ptr<Texture> tex;
        if (!pagePaths[i].empty()) {
            tex = Texture::FromDecoded(std::move(decoded[i]));
            if (!tex) Log::Error("Atlas \"{}\": page \"{}\" is missing or unreadable", label, doc["pages"][i].get<std::string>());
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
