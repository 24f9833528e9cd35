/*
 * Turns the bytes of a PNG into tightly packed RGBA pixels, or into a sentence saying why it could
 * not. The header is read by hand first, and SDL_image gets the bytes only once the size in it is
 * accepted. SDL surfaces stay inside the decoder; the caller receives a plain vector.
 */
#include "sdk/AdPictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <climits>
#include <cstring>
#include <memory>

namespace qm::sdk {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores integers high byte first, so 00 00 01 40 reads as 320 whatever the machine's own byte
// order.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

AdPictureDecode Fail(std::string why) {
    AdPictureDecode d;
    d.error = std::move(why);
    return d;
}

}  // namespace

AdPictureDecode AdPictureDecoder::DecodePng(std::string_view bytes, int maxSide) {
    // The signature, then the IHDR chunk, which a PNG must start with: length 13, "IHDR", width, height.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // SDL_RWFromConstMem takes its size as an int, so a longer buffer must be refused before the
    // cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Fail("the creative is too large");
    // 33 bytes are the 8 of the signature plus the whole IHDR chunk: 4 length, 4 type, 13 data, 4
    // checksum. This keeps the header reads below inside the buffer.
    if (bytes.size() < 33 || std::memcmp(p, kSignature, sizeof kSignature) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0)
        return Fail("the creative is not a PNG picture");
    uint32_t width = BigEndian32(p + 16), height = BigEndian32(p + 20);
    if (width == 0 || height == 0) return Fail("the creative is a PNG without pixels");
    if (width > static_cast<uint32_t>(maxSide) || height > static_cast<uint32_t>(maxSide))
        return Fail("the creative is " + std::to_string(width) + "x" + std::to_string(height) +
                    " pixels, over " + std::to_string(maxSide) + " per side");

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Fail("the creative could not be read");
    // The 1 makes SDL_image close rw, on failure too, so it must not be closed here.
    SurfacePtr decoded(IMG_LoadTyped_RW(rw, 1, "PNG"));
    if (!decoded) return Fail("the creative is a damaged PNG picture");
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Fail("the creative could not be converted to RGBA");
    if (rgba->w != static_cast<int>(width) || rgba->h != static_cast<int>(height))
        return Fail("the creative's pixels do not match its header");

    auto picture = std::make_shared<AdPicture>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    picture->rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    // A surface row may be padded, so pitch can exceed rowBytes; copying row by row drops the
    // padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture->rgba.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch, rowBytes);
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    AdPictureDecode d;
    d.picture = std::move(picture);
    return d;
}

}  // namespace qm::sdk
