#pragma once
#include <bit>
#include <cstdint>
#include <vector>

namespace engine::raster {

static_assert(std::endian::native == std::endian::little, "spans read ARGB8888 pixels as B, G, R, A bytes");

// Pixels are premultiplied ARGB8888. Every product is rounded down, as SDL's blitters do, so
// that frames stay within a step of what its software renderer drew.

// x / 255 rounded down, exact for 0 <= x <= 65534 and made of 16-bit operations only.
constexpr uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Per-channel factors (0..255) in pixel byte order: blue, green, red, alpha.
struct Tint {
    uint8_t k[4] = {255, 255, 255, 255};
    bool white() const { return (k[0] & k[1] & k[2] & k[3]) == 255; }
};

// A straight-alpha colour as the factors that scale a premultiplied pixel.
constexpr Tint TintOf(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto f = [a](uint8_t c) { return static_cast<uint8_t>((static_cast<uint32_t>(c) * a + 127) / 255); };
    return Tint{{f(b), f(g), f(r), a}};
}

// The premultiplied pixel of a straight-alpha colour: what tinting opaque white gives.
constexpr uint32_t PremultipliedPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto f = [a](uint32_t c) { return Div255(c * a); };
    return (static_cast<uint32_t>(a) << 24) | (f(r) << 16) | (f(g) << 8) | f(b);
}

// out[i] = base + clamp((at + i * step) >> 16, lo, hi) for i < n: the texel columns of a row of
// nearest samples in 16.16 steps. Every at + i * step must fit in 32 bits.
void StepColumns(int* out, int n, int32_t at, int32_t step, int32_t lo, int32_t hi, int32_t base);

// out[i] = src[columns[i]]: one row of nearest samples.
void Gather(uint32_t* out, const uint32_t* src, const int* columns, int n);

// The same row of nearest samples worked out once for every row of a quad. Blocks of 8 pixels
// whose texels lie within 8 of each other (any magnified row) are then one load and one
// shuffle where the CPU has 8-lane shuffles, blocks within 16 (rows shrunk up to about 2x, as
// a picture wider than the screen) two loads, two shuffles and a blend; other blocks are
// gathered pixel by pixel.
struct GatherPlan {
    std::vector<int32_t> base;    // per block of 8 pixels: its first texel, or -1
    std::vector<uint32_t> lanes;  // per block: each pixel's texel less the base
    std::vector<uint8_t> wide;    // per block: its texels span 9 to 16
    const int* columns = nullptr;
    int n = 0;
};
// Plans for columns[0..n); a load may read texels 0..readable-1 of a row, no further.
void PlanGather(GatherPlan& plan, const int* columns, int n, int readable);
// Gather(out, src, plan.columns, plan.n), faster.
void GatherPlanned(uint32_t* out, const uint32_t* src, const GatherPlan& plan);
// The same for pixels from..to-1 only; it may also write the rest of the blocks of 8 they
// fall in (never past plan.n).
void GatherPlannedRange(uint32_t* out, const uint32_t* src, const GatherPlan& plan, int from, int to);
// GatherPlannedRange into several rows at once (rows of a magnified image that sample the same
// texels): each sample is made once and stored in every row.
void GatherPlannedRangeRows(uint32_t* const* outs, int rows, const uint32_t* src, const GatherPlan& plan, int from,
                            int to);

// out[i] = texels[(v >> 16) * width + (u >> 16)] stepping u by du and v by dv (16.16), for a
// span whose every sample lies inside the texture: the affine walk of a turned sprite.
void SampleAffine(uint32_t* out, const uint32_t* texels, int32_t width, int32_t u, int32_t v, int32_t du,
                  int32_t dv, int n);
// Scales every channel of n pixels by the tint.
void Modulate(uint32_t* pixels, int n, Tint tint);

// A tint spread over a chunk of pixels once, for the many rows of one sprite.
struct TintChunk {
    static constexpr int kPixels = 64;
    uint32_t factors[kPixels];
};
TintChunk ChunkOf(Tint tint);
// out = src scaled by the tint, n pixels (out may be src): Modulate with the copy folded in.
void ModulateInto(uint32_t* out, const uint32_t* src, int n, const TintChunk& tint);
// Scales each pixel by its own factors (one premultiplied colour per pixel, alpha included).
void ModulateEach(uint32_t* pixels, const uint32_t* factors, int n);
// dst = src + dst * (255 - src alpha) / 255: "over" for premultiplied pixels.
void BlendOver(uint32_t* dst, const uint32_t* src, int n);
// BlendOver with one source pixel for the whole span.
void BlendSolid(uint32_t* dst, uint32_t src, int n);
void Fill(uint32_t* dst, uint32_t value, int n);

}  // namespace engine::raster
