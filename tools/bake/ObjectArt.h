#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "tools/bake/Canvas.h"

namespace bake {

// The object art: one SVG per emoji code point ("1f36a.svg"), rasterised at the size asked for.
// Rasters are cached by (code, size); one instance per thread, since the cache is not shared.
class ObjectArt {
public:
    explicit ObjectArt(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ObjectArt(const ObjectArt&) = delete;
    ObjectArt& operator=(const ObjectArt&) = delete;

    std::filesystem::path PathOf(const std::string& code) const { return folder_ / (code + ".svg"); }
    // Square raster of size x size pixels; throws BakeError naming the file when it is missing or broken.
    const Canvas& Render(const std::string& code, int size);

private:
    std::filesystem::path folder_;
    std::map<std::pair<std::string, int>, Canvas> cache_;
};

}  // namespace bake
