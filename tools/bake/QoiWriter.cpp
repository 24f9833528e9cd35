/*
 * Packs a canvas into the QOI format in one pass and reads the size back from the 14-byte header.
 * Encode keeps the same state a decoder rebuilds, the previous pixel and a table of 64 seen
 * colours, and tries the ops from short to long for each pixel. Save passes the finished bytes to
 * the atomic writer. Both starting states and the hash are part of the format, so changing one
 * breaks decoding.
 */
#include "tools/bake/QoiWriter.h"

#include <array>
#include <cstring>
#include <fstream>

#include "tools/bake/Canvas.h"
#include "tools/bake/FileUtil.h"

namespace bake {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'q', 'o', 'i', 'f'};
constexpr std::array<uint8_t, 8> kEndMarker = {0, 0, 0, 0, 0, 0, 0, 1};
constexpr size_t kHeaderSize = 14;

constexpr uint8_t kOpIndex = 0x00;  // 00iiiiii
constexpr uint8_t kOpDiff = 0x40;   // 01rrggbb, each -2..1
constexpr uint8_t kOpLuma = 0x80;   // 10gggggg then rrrrbbbb, green -32..31, red and blue -8..7 off green
constexpr uint8_t kOpRun = 0xC0;    // 11llllll, 1..62 repeats of the previous pixel
constexpr uint8_t kOpRgb = 0xFE;
constexpr uint8_t kOpRgba = 0xFF;
// Lengths 63 and 64 would encode as 0xFE and 0xFF, which are taken by the RGB and RGBA ops.
constexpr int kMaxRun = 62;

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Pixel&) const = default;
};

// Opaque black gives 255 * 11 = 2805, and 2805 % 64 is slot 53.
int HashSlot(const Pixel& p) { return (p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) % 64; }

// Takes the pointer by reference and leaves it just past the four bytes, high byte first.
void PutU32(uint8_t*& out, uint32_t v) {
    *out++ = static_cast<uint8_t>(v >> 24);
    *out++ = static_cast<uint8_t>(v >> 16);
    *out++ = static_cast<uint8_t>(v >> 8);
    *out++ = static_cast<uint8_t>(v);
}

// Differences wrap around like the decoder's byte arithmetic: 0 - 255 is +1.
int WrappedDelta(uint8_t now, uint8_t before) { return static_cast<int8_t>(static_cast<uint8_t>(now - before)); }

}  // namespace

std::vector<uint8_t> QoiWriter::Encode(const Canvas& canvas) {
    const int w = canvas.width(), h = canvas.height();
    // Worst case every pixel is an RGBA op (5 bytes).
    std::vector<uint8_t> bytes(kHeaderSize + static_cast<size_t>(w) * static_cast<size_t>(h) * 5 + kEndMarker.size());
    // Writes below go through this pointer without bounds checks and rely on the worst-case size
    // above.
    uint8_t* out = bytes.data();
    out = std::copy(kMagic.begin(), kMagic.end(), out);
    PutU32(out, static_cast<uint32_t>(w));
    PutU32(out, static_cast<uint32_t>(h));
    *out++ = 4;  // channels: the pages carry alpha
    *out++ = 0;  // sRGB colour with linear alpha

    std::array<Pixel, 64> seen{};
    // The table has to start as transparent black, while a default Pixel is opaque.
    seen.fill(Pixel{0, 0, 0, 0});
    // Opaque black, the format's starting pixel, so a picture that begins with it opens with a
    // run.
    Pixel prev;
    int run = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = canvas.Row(y);
        for (int x = 0; x < w; ++x, row += 4) {
            const Pixel px{row[0], row[1], row[2], row[3]};
            if (px == prev) {
                if (++run == kMaxRun) {
                    *out++ = static_cast<uint8_t>(kOpRun | (run - 1));
                    // A full run is written at once, and further repeats start a new one.
                    run = 0;
                }
                // prev already equals px here, so it needs no update.
                continue;
            }
            // The waiting run must go out before this pixel's own op, or the decoder would repeat
            // the wrong colour.
            if (run > 0) {
                *out++ = static_cast<uint8_t>(kOpRun | (run - 1));
                run = 0;
            }
            const int slot = HashSlot(px);
            if (seen[static_cast<size_t>(slot)] == px) {
                *out++ = static_cast<uint8_t>(kOpIndex | slot);
            } else {
                seen[static_cast<size_t>(slot)] = px;
                // The shorter ops carry no alpha and keep the previous one, so a change of alpha
                // needs all four channels.
                if (px.a != prev.a) {
                    *out++ = kOpRgba;
                    *out++ = px.r;
                    *out++ = px.g;
                    *out++ = px.b;
                    *out++ = px.a;
                } else {
                    const int dr = WrappedDelta(px.r, prev.r), dg = WrappedDelta(px.g, prev.g),
                              db = WrappedDelta(px.b, prev.b);
                    // Red and blue are stored relative to green, as the three often move together.
                    // For dr = 5, dg = 10, db = 12 these are -5 and 2: too big for the diff op,
                    // but the luma op fits with bytes 0xAA and 0x3A.
                    const int drg = dr - dg, dbg = db - dg;
                    if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                        *out++ = static_cast<uint8_t>(kOpDiff | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2));
                    } else if (dg >= -32 && dg <= 31 && drg >= -8 && drg <= 7 && dbg >= -8 && dbg <= 7) {
                        *out++ = static_cast<uint8_t>(kOpLuma | (dg + 32));
                        *out++ = static_cast<uint8_t>((drg + 8) << 4 | (dbg + 8));
                    } else {
                        *out++ = kOpRgb;
                        *out++ = px.r;
                        *out++ = px.g;
                        *out++ = px.b;
                    }
                }
            }
            prev = px;
        }
    }
    // A picture that ends in repeated pixels still has its last run waiting.
    if (run > 0) *out++ = static_cast<uint8_t>(kOpRun | (run - 1));
    out = std::copy(kEndMarker.begin(), kEndMarker.end(), out);
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    return bytes;
}

void QoiWriter::Save(const Canvas& canvas, const std::filesystem::path& path) {
    FileUtil::WriteAtomically(path, Encode(canvas));
}

std::optional<ImageSize> QoiWriter::ReadSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<uint8_t, kHeaderSize> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    if (!std::equal(kMagic.begin(), kMagic.end(), head.begin())) return std::nullopt;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
               static_cast<uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    const uint32_t w = u32(4), h = u32(8);
    // Sizes above 0x7FFFFFFF would not fit the int fields.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace bake
