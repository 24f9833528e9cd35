// Pixel loops run millions of times a frame: optimise them in every build, so that debug and
// sanitizer runs of the game stay usable.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "engine/render/RasterSpans.h"

#include <algorithm>

#include "engine/render/RasterSpansPlain.h"
#include "engine/render/RasterSpansVector.h"

#if QM_HAS_VECTOR_SPANS
#include <immintrin.h>
// Fill in a 256-bit version too, chosen when the program loads. Not under the thread
// sanitizer, whose instrumented load-time choosers run before it is ready.
#if !defined(__SANITIZE_THREAD__)
#define QM_SPAN_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef QM_SPAN_CLONES
#define QM_SPAN_CLONES
#endif

// The plain loops run over byte arrays with every intermediate under 16 bits, so that the
// compiler can turn them into 16-bit vector multiplies; per-pixel factors (alpha, tint) are
// spread over the pixel's four bytes first, in chunks on the stack.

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

// The tint's factors as one pixel.
uint32_t PatternOf(Tint tint) {
    return uint32_t{tint.k[0]} | uint32_t{tint.k[1]} << 8 | uint32_t{tint.k[2]} << 16 | uint32_t{tint.k[3]} << 24;
}

uint8_t* Bytes(uint32_t* p) { return reinterpret_cast<uint8_t*>(p); }
const uint8_t* Bytes(const uint32_t* p) { return reinterpret_cast<const uint8_t*>(p); }
}  // namespace

TintChunk ChunkOf(Tint tint) {
    TintChunk chunk;
    Fill(chunk.factors, PatternOf(tint), TintChunk::kPixels);
    return chunk;
}

void Gather(uint32_t* out, const uint32_t* src, const int* columns, int n) {
    for (int i = 0; i < n; ++i) out[i] = src[columns[i]];
}

void PlanGather(GatherPlan& plan, const int* columns, int n, int readable) {
    plan.columns = columns;
    plan.n = n;
    const auto blocks = static_cast<size_t>(n / 8);
    plan.base.resize(blocks);
    plan.lanes.resize(blocks * 8);
    plan.wide.resize(blocks);
    for (size_t b = 0; b < blocks; ++b) {
        const int* c = columns + 8 * b;
        // Columns only ever grow or only shrink along a row: the ends bound the block.
        const int lo = std::min(c[0], c[7]), hi = std::max(c[0], c[7]);
        const bool narrow = hi - lo <= 7 && lo >= 0 && lo + 8 <= readable;
        const bool wide = !narrow && hi - lo <= 15 && lo >= 0 && lo + 16 <= readable;
        const bool shuffle = narrow || wide;
        plan.base[b] = shuffle ? lo : -1;
        plan.wide[b] = wide ? 1 : 0;
        for (int k = 0; k < 8; ++k) plan.lanes[8 * b + static_cast<size_t>(k)] = shuffle ? static_cast<uint32_t>(c[k] - lo) : 0;
    }
}

namespace {
#if QM_HAS_VECTOR_SPANS
// Blocks first..last-1 of the plan, into rows outs[0..rows); kRows > 0 fixes the count.
template <int kRows>
__attribute__((target("avx2"))) void GatherBlocksAvx2(uint32_t* const* outs, int rows, const uint32_t* src,
                                                      const GatherPlan& plan, size_t first, size_t last) {
    if constexpr (kRows > 0) rows = kRows;
    // Locals, as the stores to the rows could otherwise alias the plan's vectors.
    const int32_t* bases = plan.base.data();
    const uint32_t* allLanes = plan.lanes.data();
    const uint8_t* wide = plan.wide.data();
    const int* columns = plan.columns;
    for (size_t b = first; b < last; ++b) {
        const int32_t base = bases[b];
        __m256i pixels;
        if (base < 0) {
            alignas(32) uint32_t block[8];
            Gather(block, src, columns + 8 * b, 8);
            pixels = _mm256_load_si256(reinterpret_cast<const __m256i*>(block));
        } else {
            const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base));
            const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(allLanes + 8 * b));
            pixels = _mm256_permutevar8x32_epi32(texels, lanes);
            if (wide[b]) {
                // Lanes 8..15 come from the next 8 texels (the shuffle uses only a lane's low 3 bits).
                const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base + 8));
                const __m256i fromNext = _mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(7));
                pixels = _mm256_blendv_epi8(pixels, _mm256_permutevar8x32_epi32(next, lanes), fromNext);
            }
        }
        for (int r = 0; r < rows; ++r) _mm256_storeu_si256(reinterpret_cast<__m256i*>(outs[r] + 8 * b), pixels);
    }
}
#endif
}  // namespace

void GatherPlanned(uint32_t* out, const uint32_t* src, const GatherPlan& plan) {
    GatherPlannedRange(out, src, plan, 0, plan.n);
}

void GatherPlannedRange(uint32_t* out, const uint32_t* src, const GatherPlan& plan, int from, int to) {
    GatherPlannedRangeRows(&out, 1, src, plan, from, to);
}

void GatherPlannedRangeRows(uint32_t* const* outs, int rows, const uint32_t* src, const GatherPlan& plan, int from,
                            int to) {
    from = std::max(from, 0);
    to = std::min(to, plan.n);
    if (from >= to || rows <= 0) return;
#if QM_HAS_VECTOR_SPANS
    if (avx2::Available()) {
        const int blocked = static_cast<int>(plan.base.size()) * 8;
        if (from < blocked) {
            const int blocksEnd = std::min(to, blocked);
            const auto first = static_cast<size_t>(from / 8), last = static_cast<size_t>((blocksEnd + 7) / 8);
            if (rows == 1)
                GatherBlocksAvx2<1>(outs, rows, src, plan, first, last);
            else if (rows == 2)
                GatherBlocksAvx2<2>(outs, rows, src, plan, first, last);
            else
                GatherBlocksAvx2<0>(outs, rows, src, plan, first, last);
            from = blocked;
        }
        for (int r = 0; from < to && r < rows; ++r) Gather(outs[r] + from, src, plan.columns + from, to - from);
        return;
    }
#endif
    Gather(outs[0] + from, src, plan.columns + from, to - from);
    for (int r = 1; r < rows; ++r)
        std::copy(outs[0] + from, outs[0] + to, outs[r] + from);
}

namespace plain {

void SampleAffine(uint32_t* out, const uint32_t* texels, int32_t width, int32_t u, int32_t v, int32_t du, int32_t dv,
                  int n) {
    // Unsigned steps: every sample lies inside, and a step past the last one may wrap freely.
    auto uu = static_cast<uint32_t>(u), vv = static_cast<uint32_t>(v);
    const auto w = static_cast<uint32_t>(width), su = static_cast<uint32_t>(du), sv = static_cast<uint32_t>(dv);
    for (int i = 0; i < n; ++i, uu += su, vv += sv) out[i] = texels[(vv >> 16) * w + (uu >> 16)];
}

void Modulate(uint32_t* pixels, int n, Tint tint) {
    uint32_t factors[kChunk];
    Fill(factors, PatternOf(tint), kChunk);
    for (int at = 0; at < n; at += kChunk) MulBytes(Bytes(pixels + at), Bytes(factors), 4 * std::min(kChunk, n - at));
}

void ModulateInto(uint32_t* out, const uint32_t* src, int n, const TintChunk& tint) {
    static_assert(TintChunk::kPixels == kChunk);
    const uint8_t* f = Bytes(tint.factors);
    for (int at = 0; at < n; at += kChunk) {
        const int bytes = 4 * std::min(kChunk, n - at);
        const uint8_t* s = Bytes(src + at);
        uint8_t* o = Bytes(out + at);
        for (int i = 0; i < bytes; ++i) o[i] = static_cast<uint8_t>(Div255(uint32_t{s[i]} * f[i]));
    }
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

}  // namespace plain

// Each span runs its vector version where the CPU has one.
void SampleAffine(uint32_t* out, const uint32_t* texels, int32_t width, int32_t u, int32_t v, int32_t du, int32_t dv,
                  int n) {
#if QM_HAS_VECTOR_SPANS
    if (avx2::Available()) return avx2::SampleAffine(out, texels, width, u, v, du, dv, n);
#endif
    plain::SampleAffine(out, texels, width, u, v, du, dv, n);
}

void Modulate(uint32_t* pixels, int n, Tint tint) {
#if QM_HAS_VECTOR_SPANS
    if (avx2::Available()) return avx2::ModulateBy(pixels, pixels, PatternOf(tint), n);
#endif
    plain::Modulate(pixels, n, tint);
}

void ModulateInto(uint32_t* out, const uint32_t* src, int n, const TintChunk& tint) {
#if QM_HAS_VECTOR_SPANS
    if (avx2::Available()) return avx2::ModulateBy(out, src, tint.factors[0], n);
#endif
    plain::ModulateInto(out, src, n, tint);
}

void ModulateEach(uint32_t* pixels, const uint32_t* factors, int n) {
#if QM_HAS_VECTOR_SPANS
    if (avx2::Available()) return avx2::ModulateEach(pixels, factors, n);
#endif
    plain::ModulateEach(pixels, factors, n);
}

void BlendOver(uint32_t* dst, const uint32_t* src, int n) {
#if QM_HAS_VECTOR_SPANS
    if (avx2::Available()) return avx2::BlendOver(dst, src, n);
#endif
    plain::BlendOver(dst, src, n);
}

void BlendSolid(uint32_t* dst, uint32_t src, int n) {
#if QM_HAS_VECTOR_SPANS
    if (avx2::Available()) return avx2::BlendSolid(dst, src, n);
#endif
    plain::BlendSolid(dst, src, n);
}

QM_SPAN_CLONES
void StepColumns(int* out, int n, int32_t at, int32_t step, int32_t lo, int32_t hi, int32_t base) {
    for (int i = 0; i < n; ++i) {
        const int32_t c = (at + i * step) >> 16;
        out[i] = base + (c < lo ? lo : (c > hi ? hi : c));
    }
}

// A plain loop rather than std::fill_n, whose shared instantiation may come unoptimised from
// another file.
QM_SPAN_CLONES
void Fill(uint32_t* dst, uint32_t value, int n) {
    for (int i = 0; i < n; ++i) dst[i] = value;
}

}  // namespace engine::raster
