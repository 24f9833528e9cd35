#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/Canvas.h"

namespace bake {

// Collects named sprites and writes them as one atlas in the engine's format: pages
// "{stem}_{i}.png" next to the index "{stem}.json", sprites listed by name with pivot 0.5, 0.5
// and 100 pixels per unit.
class AtlasWriter {
public:
    static constexpr int kMaxPage = 4096;

    // Throws BakeError on a repeated name.
    void Add(const std::string& name, Canvas sprite);
    // Writes the pages (encoded on up to `threads` threads) and the index; returns the files written,
    // relative to `folder`'s parent chain as given by `stem` (e.g. "StageImages/AtlasStory_1.json").
    std::vector<std::string> Write(const std::filesystem::path& root, const std::string& stem, int threads) const;
    size_t size() const { return sprites_.size(); }

private:
    struct Entry {
        std::string name;
        Canvas canvas;
    };
    std::vector<Entry> sprites_;
};

}  // namespace bake
