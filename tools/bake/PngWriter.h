#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "tools/bake/ImageSize.h"

namespace bake {

class Canvas;

// PNG encoding with fixed choices (RGBA8, Paeth filter on every row, one zlib stream, no
// ancillary chunks), so the same pixels always give the same bytes.
class PngWriter {
public:
    static std::vector<uint8_t> Encode(const Canvas& canvas, int level = 6);
    // Writes through a temporary file and a rename; throws BakeError naming the path.
    static void Save(const Canvas& canvas, const std::filesystem::path& path, int level = 6);
    // Width and height from the header chunk; nothing when the file is not a PNG.
    static std::optional<ImageSize> ReadSize(const std::filesystem::path& path);
};

}  // namespace bake
