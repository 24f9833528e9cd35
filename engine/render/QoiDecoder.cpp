// Stage pages are tens of megabytes: keep the decode loop optimised in every build.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "engine/render/QoiDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/render/PixelBufferPool.h"
#include "engine/render/Premultiply.h"

namespace engine {

namespace {
constexpr size_t kHeaderBytes = 14;
constexpr size_t kEndMarkerBytes = 8;
// As the format's reference reader: anything larger is refused before memory is taken.
constexpr uint64_t kMaxPixels = 400'000'000;
// The most pixels one byte of data can stand for (a run).
constexpr uint64_t kMaxPixelsPerByte = 62;

constexpr uint8_t kOpRgb = 0xFE;

uint32_t ReadBigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// A colour as the format keeps it: red in the low byte, then green, blue, alpha.
using Rgba = uint32_t;

constexpr Rgba Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// (r * 3 + g * 5 + b * 7 + a * 11) % 64 in one multiply: the channels spread 16 bits apart,
// and each weight placed so that its product lands in the top byte.
int Hash(Rgba c) {
    const uint64_t v = ((uint64_t{c} & 0xFF00FF00u) << 24) | (c & 0x00FF00FFu);  // r@0 b@16 g@32 a@48
    return static_cast<int>((v * 0x0300070005000B00ull) >> 56) & 63;
}

// Byte-wise addition, each channel wrapping on its own.
constexpr Rgba AddBytes(Rgba x, Rgba y) { return ((x & 0x7F7F7F7Fu) + (y & 0x7F7F7F7Fu)) ^ ((x ^ y) & 0x80808080u); }

constexpr uint32_t Byte(int v) { return static_cast<uint32_t>(v) & 0xFF; }

uint32_t Convert(Rgba c) {
    const uint32_t a = c >> 24;
    // Opaque pixels only swap red and blue into ARGB.
    if (a == 255) return (c & 0xFF00FF00u) | (c & 0xFF) << 16 | ((c >> 16) & 0xFF);
    return Premultiply(a, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

struct Tables {
    Rgba diff[64];       // the three small differences of a chunk, as bytes to add
    Rgba lumaGreen[64];  // dg - 8, dg, dg - 8
    Rgba lumaSecond[256];  // red and blue relative to green
    constexpr Tables() : diff(), lumaGreen(), lumaSecond() {
        for (int op = 0; op < 64; ++op) {
            diff[op] = Pack(Byte(((op >> 4) & 3) - 2), Byte(((op >> 2) & 3) - 2), Byte((op & 3) - 2), 0);
            const int dg = op - 32;
            lumaGreen[op] = Pack(Byte(dg - 8), Byte(dg), Byte(dg - 8), 0);
        }
        for (int b = 0; b < 256; ++b) lumaSecond[b] = Pack(Byte((b >> 4) & 15), 0, Byte(b & 15), 0);
    }
};
constexpr Tables kTables;
}  // namespace

bool LooksLikeQoi(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 'q' && bytes[1] == 'o' && bytes[2] == 'i' && bytes[3] == 'f';
}

std::optional<PremultipliedImage> DecodeQoiPremultiplied(std::span<const uint8_t> bytes, std::string& error,
                                                         PixelBufferPool* pool) {
    if (bytes.size() < kHeaderBytes + kEndMarkerBytes || !LooksLikeQoi(bytes)) {
        error = "not a QOI image (no \"qoif\" header)";
        return std::nullopt;
    }
    const uint32_t width = ReadBigEndian32(bytes.data() + 4), height = ReadBigEndian32(bytes.data() + 8);
    const uint8_t channels = bytes[12], colorspace = bytes[13];
    if (width == 0 || height == 0 || (channels != 3 && channels != 4) || colorspace > 1) {
        error = fmt::format("bad QOI header ({}x{}, {} channels, colour space {})", width, height, channels, colorspace);
        return std::nullopt;
    }
    const uint64_t count = uint64_t{width} * height;
    const size_t dataEnd = bytes.size() - kEndMarkerBytes;
    if (count >= kMaxPixels || count > (dataEnd - kHeaderBytes) * kMaxPixelsPerByte) {
        error = fmt::format("QOI image of {}x{} pixels is too large for its {} bytes", width, height, bytes.size());
        return std::nullopt;
    }

    PremultipliedImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Every pixel is written below, so the memory is not zero-filled first.
    if (pool)
        image.pixels = pool->Take(static_cast<size_t>(count));
    else
        image.pixels.reset(new (std::nothrow) uint32_t[count]);
    if (!image.pixels) {
        error = fmt::format("no memory for a QOI image of {}x{} pixels", width, height);
        return std::nullopt;
    }
    uint32_t* out = image.pixels.get();
    const uint8_t* in = bytes.data();

    // The last 64 colours seen, by hash, straight and already converted.
    Rgba seen[64] = {};
    uint32_t seenConverted[64] = {};
    Rgba px = Pack(0, 0, 0, 255);
    uint32_t converted = Convert(px);
    uint32_t alphaAnd = 0xFF;
    size_t p = kHeaderBytes;
    uint64_t written = 0;
    while (written < count) {
        if (p >= dataEnd) {
            error = fmt::format("QOI data ends after {} of {} pixels", written, count);
            return std::nullopt;
        }
        const uint8_t op = in[p++];
        if (op < 0xC0) {
            if (op >= 0x80) {  // green difference, red and blue relative to it
                if (p >= dataEnd) {
                    error = fmt::format("QOI data ends inside a difference after {} of {} pixels", written, count);
                    return std::nullopt;
                }
                px = AddBytes(px, AddBytes(kTables.lumaGreen[op & 63], kTables.lumaSecond[in[p++]]));
                converted = Convert(px);
            } else if (op >= 0x40) {  // small difference, each channel -2..1
                px = AddBytes(px, kTables.diff[op & 63]);
                converted = Convert(px);
            } else {  // index
                px = seen[op];
                converted = seenConverted[op];
            }
        } else if (op >= 0xFE) {
            const size_t need = op == kOpRgb ? 3 : 4;
            if (dataEnd - p < need) {
                error = fmt::format("QOI data ends inside a colour after {} of {} pixels", written, count);
                return std::nullopt;
            }
            // Four bytes can be read either way: the end marker lies past the data.
            uint32_t next;
            std::memcpy(&next, in + p, 4);
            px = op == kOpRgb ? (px & 0xFF000000u) | (next & 0x00FFFFFFu) : next;
            p += need;
            converted = Convert(px);
        } else {  // run of the last colour, 1..62; a run past the end stops at the end
            const uint64_t repeat = std::min<uint64_t>((op & 63) + 1, count - written);
            // Filed again below: only a run at the very start files a colour no chunk has.
            std::fill_n(out + written, repeat - 1, converted);
            written += repeat - 1;
        }
        alphaAnd &= px >> 24;
        // Every chunk files its colour, as the reference reader does; a colour fetched from an
        // empty slot lands in its own slot.
        const int slot = Hash(px);
        seen[slot] = px;
        seenConverted[slot] = converted;
        out[written++] = converted;
    }
    image.opaque = alphaAnd == 0xFF;
    return image;
}

}  // namespace engine
