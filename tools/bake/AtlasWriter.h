#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/bake/Canvas.h"
#include "tools/bake/ImageSize.h"

namespace bake {

// QOI decodes about three times faster than PNG for about a fifth more bytes (measured in
// bench/page_format_bench.cpp, figures in docs/PERFORMANCE.md), so pages are QOI by default.
enum class PageFormat { Png, Qoi };

// Collects named sprites and writes them as one atlas in the engine's format: pages
// "{stem}_{i}.qoi" (or ".png") next to the index "{stem}.json", which names them, sprites listed
// by name with pivot 0.5, 0.5 and 100 pixels per unit.
class AtlasWriter {
public:
    static constexpr int kMaxPage = 4096;

    explicit AtlasWriter(PageFormat format = PageFormat::Qoi) : format_(format) {}

    // Size of a page image in either format; nothing when it is missing or neither.
    static std::optional<ImageSize> ReadPageSize(const std::filesystem::path& path);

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
    PageFormat format_;
    std::vector<Entry> sprites_;
};

}  // namespace bake
