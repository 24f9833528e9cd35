#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "tools/bake/ImageSize.h"

namespace bake {

class Canvas;

// QOI encoding ("qoif" header, four channels, sRGB): one pass over the pixels with no choices
// to make, so the same pixels always give the same bytes. SDL2_image reads it (IMG_isQOI).
class QoiWriter {
public:
    static std::vector<uint8_t> Encode(const Canvas& canvas);
    // Writes through a temporary file and a rename; throws BakeError naming the path.
    static void Save(const Canvas& canvas, const std::filesystem::path& path);
    // Width and height from the header; nothing when the file is not a QOI image.
    static std::optional<ImageSize> ReadSize(const std::filesystem::path& path);
};

}  // namespace bake
