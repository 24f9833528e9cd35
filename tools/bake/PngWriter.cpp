/*
 * Turns a canvas into a complete PNG byte stream in memory and reads the picture size back from a
 * file's first bytes. Encode filters the rows into one raw buffer, deflates it in a single call
 * and wraps the result in chunks; Save passes those bytes to the atomic writer. ReadSize works on
 * its own and decodes no pixels.
 */
#include "tools/bake/PngWriter.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tools/bake/BakeError.h"
#include "tools/bake/Canvas.h"
#include "tools/bake/FileUtil.h"

namespace bake {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The checksum covers the type and the data but not the length, so start is taken after the length
// is written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left (a), up (b) and upper left (c) is nearest to a + b - c. Ties must go to
// a, then b, because the decoder makes the same pick. With a = 10, b = 20, c = 12 the estimate is
// 18, the distances are 8, 2 and 6, and b wins.
uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(const Canvas& canvas, int level) {
    const int w = canvas.width(), h = canvas.height();
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(h));
    // The filter treats the missing row above the first one as zeros.
    std::vector<uint8_t> zero(stride, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* cur = canvas.Row(y);
        const uint8_t* up = y > 0 ? canvas.Row(y - 1) : zero.data();
        uint8_t* dst = raw.data() + (stride + 1) * static_cast<size_t>(y);
        // Filter type byte that PNG wants before each row; 4 is Paeth.
        dst[0] = 4;
        for (size_t i = 0; i < stride; ++i) {
            int a = i >= 4 ? cur[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
            // The subtraction wraps modulo 256, and the decoder's addition wraps it back.
            dst[1 + i] = static_cast<uint8_t>(cur[i] - Paeth(a, b, c));
        }
    }
    // Holds the buffer's capacity going into compress2 and the real length coming out, hence the
    // resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK)
        throw BakeError("png: compression failed");
    packed.resize(packedSize);

    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(w));
    PutU32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

void PngWriter::Save(const Canvas& canvas, const std::filesystem::path& path, int level) {
    FileUtil::WriteAtomically(path, Encode(canvas, level));
}

std::optional<ImageSize> PngWriter::ReadSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Signature 8 bytes, chunk length 4, type 4, width 4, height 4; a shorter file fails the read.
    std::array<uint8_t, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
    if (std::memcmp(head.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
               static_cast<uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    return ImageSize{static_cast<int>(u32(16)), static_cast<int>(u32(20))};
}

}  // namespace bake
