/*
 * Loads SVG art through SDL_image and keeps each raster for reuse.
 */
#include "tools/bake/ObjectArt.h"

#include <SDL_image.h>

#include "tools/bake/BakeError.h"
#include "tools/bake/FileUtil.h"

namespace bake {
namespace {
struct RWopsDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
}  // namespace

// The reference stays valid as long as this object lives: a std::map doesn't move its entries, and
// nothing is erased.
const Canvas& ObjectArt::Render(const std::string& code, int size) {
    auto key = std::make_pair(code, size);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto path = PathOf(code);
    std::vector<uint8_t> bytes = FileUtil::ReadBytes(path);
    // Reads straight from bytes without copying, so bytes must outlive rw.
    std::unique_ptr<SDL_RWops, RWopsDeleter> rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) throw BakeError("cannot open " + path.string());
    SurfacePtr surface(IMG_LoadSizedSVG_RW(rw.get(), size, size));
    if (!surface) throw BakeError("cannot rasterise " + path.string() + ": " + IMG_GetError());
    Canvas canvas(std::move(surface));
    if (canvas.width() != size || canvas.height() != size) {
        // Art with a non-square view box: centre it on a square.
        Canvas square(size, size);
        // A 2:1 drawing at size 120 comes out as 120 x 60 and lands at y = 30.
        square.Draw(canvas, (size - canvas.width()) / 2, (size - canvas.height()) / 2);
        canvas = std::move(square);
    }
    return cache_.emplace(key, std::move(canvas)).first->second;
}

}  // namespace bake
