// Pixel loops run millions of times a frame: optimise them in every build, so that debug and
// sanitizer runs of the game stay usable.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "engine/render/RasterSpans.h"

#include <algorithm>

// The arithmetic runs over plain byte arrays with every intermediate under 16 bits, so that
// the compiler turns it into 16-bit vector multiplies; per-pixel factors (alpha, tint) are
// spread over the pixel's four bytes first, in chunks on the stack. Keep the loops free of
// branches.

namespace engine::raster {

namespace {
constexpr int kChunk = 64;  // pixels

// p = p * f / 255, byte by byte.
void MulBytes(uint8_t* p, const uint8_t* f, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(Div255(uint32_t{p[i]} * f[i]));
}

// d = s + d * inv / 255, byte by byte.
void BlendBytes(uint8_t* d, const uint8_t* s, const uint8_t* inv, int bytes) {
    for (int i = 0; i < bytes; ++i) d[i] = static_cast<uint8_t>(s[i] + Div255(uint32_t{d[i]} * inv[i]));
}

// The complement of each pixel's alpha, in all four of its bytes.
void InverseAlpha(uint32_t* out, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) out[i] = ((~src[i]) >> 24) * 0x01010101u;
}

uint8_t* Bytes(uint32_t* p) { return reinterpret_cast<uint8_t*>(p); }
const uint8_t* Bytes(const uint32_t* p) { return reinterpret_cast<const uint8_t*>(p); }
}  // namespace

void Gather(uint32_t* out, const uint32_t* src, const int* columns, int n) {
    for (int i = 0; i < n; ++i) out[i] = src[columns[i]];
}

void Modulate(uint32_t* pixels, int n, Tint tint) {
    uint32_t factors[kChunk];
    const uint32_t pattern = uint32_t{tint.k[0]} | uint32_t{tint.k[1]} << 8 | uint32_t{tint.k[2]} << 16 |
                             uint32_t{tint.k[3]} << 24;
    Fill(factors, pattern, kChunk);
    for (int at = 0; at < n; at += kChunk)
        MulBytes(Bytes(pixels + at), Bytes(factors), 4 * std::min(kChunk, n - at));
}

void ModulateEach(uint32_t* pixels, const uint32_t* factors, int n) { MulBytes(Bytes(pixels), Bytes(factors), 4 * n); }

void BlendOver(uint32_t* dst, const uint32_t* src, int n) {
    uint32_t inverse[kChunk];
    for (int at = 0; at < n; at += kChunk) {
        const int count = std::min(kChunk, n - at);
        InverseAlpha(inverse, src + at, count);
        BlendBytes(Bytes(dst + at), Bytes(src + at), Bytes(inverse), 4 * count);
    }
}

void BlendSolid(uint32_t* dst, uint32_t src, int n) {
    uint32_t source[kChunk], inverse[kChunk];
    Fill(source, src, kChunk);
    InverseAlpha(inverse, source, kChunk);
    for (int at = 0; at < n; at += kChunk)
        BlendBytes(Bytes(dst + at), Bytes(source), Bytes(inverse), 4 * std::min(kChunk, n - at));
}

// A plain loop rather than std::fill_n, whose shared instantiation may come unoptimised from
// another file.
void Fill(uint32_t* dst, uint32_t value, int n) {
    for (int i = 0; i < n; ++i) dst[i] = value;
}

}  // namespace engine::raster
