// Built optimised in every build type, as the plain spans are.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "engine/render/RasterSpansVector.h"

#if QM_HAS_VECTOR_SPANS
#include <immintrin.h>

#include <algorithm>

#pragma GCC push_options
#pragma GCC target("avx2")

// Eight pixels a step, their bytes widened to 16-bit lanes: every product of two bytes fits.
namespace engine::raster::avx2 {

namespace {
__m256i Load(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
void Store(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// x / 255 rounded down in each 16-bit lane: x * 0x8081 / 2^23 is exact for every 16-bit x.
__m256i Div255(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(0x8081))), 7);
}

// p * f / 255 byte by byte, with f's bytes already widened: fLo for the bytes that unpacking
// the low half of each 128-bit lane gives, fHi for the high half.
__m256i MulBytes(__m256i p, __m256i fLo, __m256i fHi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), fLo));
    const __m256i hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), fHi));
    return _mm256_packus_epi16(lo, hi);
}

// dst = src + dst * (255 - src alpha) / 255, wrapping as a byte does.
__m256i Over(__m256i s, __m256i d) {
    // Shuffles that spread each pixel's alpha byte over its four 16-bit lanes, for the low and
    // the high pair of pixels in each 128-bit lane (built here: a static one would run AVX2
    // code when the program loads, on any CPU).
    const __m256i alphaLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                             3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alphaHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,  //
                                             11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i inverse = _mm256_xor_si256(s, _mm256_set1_epi32(-1));
    const __m256i blended = MulBytes(d, _mm256_shuffle_epi8(inverse, alphaLo), _mm256_shuffle_epi8(inverse, alphaHi));
    return _mm256_add_epi8(s, blended);
}

// The lanes of the count < 8 pixels left at the end of a span. Masked loads and stores keep the
// last step on the same 8-pixel grid as the others, so that the next span over the same pixels
// reads each step from one earlier store.
__m256i TailMask(int count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
__m256i LoadTail(const uint32_t* p, __m256i mask) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
}
void StoreTail(uint32_t* p, __m256i mask, __m256i v) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
}

struct LoadWhole {
    __m256i operator()(const uint32_t* p) const { return Load(p); }
};
struct LoadPart {
    __m256i mask;
    __m256i operator()(const uint32_t* p) const { return LoadTail(p, mask); }
};

// Stores step(i, load), the 8 pixels from i worked out from what load(p) reads at p, over a span
// of n pixels.
template <class Step>
void Steps(uint32_t* out, int n, Step step) {
    int i = 0;
    for (; i + 8 <= n; i += 8) Store(out + i, step(i, LoadWhole{}));
    if (i < n) {
        const __m256i mask = TailMask(n - i);
        StoreTail(out + i, mask, step(i, LoadPart{mask}));
    }
}
}  // namespace

void SampleAffine(uint32_t* out, const uint32_t* texels, int32_t width, int32_t u, int32_t v, int32_t du, int32_t dv,
                  int n) {
    // The texel indices of 8 samples at a time; lane k starts k steps on, and 32-bit lanes wrap
    // as the plain loop's unsigned steps do.
    const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i w = _mm256_set1_epi32(width);
    auto lanes = [&](int32_t start, int32_t step) {
        return _mm256_add_epi32(_mm256_set1_epi32(start), _mm256_mullo_epi32(k, _mm256_set1_epi32(step)));
    };
    __m256i uu = lanes(u, du), vv = lanes(v, dv);
    const __m256i stepU = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(du) * 8u));
    const __m256i stepV = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dv) * 8u));
    int i = 0;
    if (dv == 0 && du >= 0 && du <= 0x10000) {
        // A level walk of at most one texel a pixel (an upright image, magnified): every 8
        // samples lie within 8 texels of one row, one load and one shuffle.
        const uint32_t* row = texels + (static_cast<uint32_t>(v) >> 16) * static_cast<uint32_t>(width);
        auto first = static_cast<uint32_t>(u);
        for (; i + 8 <= n; i += 8, first += static_cast<uint32_t>(du) * 8u) {
            const uint32_t base = first >> 16;
            if (base + 8 > static_cast<uint32_t>(width)) break;  // the load would leave the row
            const __m256i at = _mm256_sub_epi32(_mm256_srli_epi32(uu, 16), _mm256_set1_epi32(static_cast<int>(base)));
            Store(out + i, _mm256_permutevar8x32_epi32(Load(row + base), at));
            uu = _mm256_add_epi32(uu, stepU);
        }
    }
    // Otherwise the texels are fetched by plain loads (faster here than a gather), their
    // indices moved two at a time to general registers: read back from memory, a vector store
    // of them would hold up every load of its parts.
    uint64_t pairs[4];
    auto indices = [&] {
        const __m256i at =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(vv, 16), w), _mm256_srli_epi32(uu, 16));
        const __m128i low = _mm256_castsi256_si128(at), high = _mm256_extracti128_si256(at, 1);
        pairs[0] = static_cast<uint64_t>(_mm_cvtsi128_si64(low));
        pairs[1] = static_cast<uint64_t>(_mm_extract_epi64(low, 1));
        pairs[2] = static_cast<uint64_t>(_mm_cvtsi128_si64(high));
        pairs[3] = static_cast<uint64_t>(_mm_extract_epi64(high, 1));
        uu = _mm256_add_epi32(uu, stepU);
        vv = _mm256_add_epi32(vv, stepV);
    };
    auto texel = [&](int j) { return static_cast<int>(texels[static_cast<uint32_t>(pairs[j / 2] >> (32 * (j % 2)))]); };
    // Four samples to a 128-bit half, so that 8 pixels are one store.
    auto half = [&](int j) {
        const __m128i h = _mm_insert_epi32(_mm_cvtsi32_si128(texel(j)), texel(j + 1), 1);
        return _mm_insert_epi32(_mm_insert_epi32(h, texel(j + 2), 2), texel(j + 3), 3);
    };
    for (; i + 8 <= n; i += 8) {
        indices();
        Store(out + i, _mm256_inserti128_si256(_mm256_castsi128_si256(half(0)), half(4), 1));
    }
    if (i < n) {
        // Lanes past the span repeat the first lane's texel (theirs may lie outside the
        // texture), and only the span's lanes are stored.
        const __m256i mask = TailMask(n - i);
        const __m256i firstLane = _mm256_permutevar8x32_epi32(uu, _mm256_setzero_si256());
        const __m256i firstRow = _mm256_permutevar8x32_epi32(vv, _mm256_setzero_si256());
        uu = _mm256_blendv_epi8(firstLane, uu, mask);
        vv = _mm256_blendv_epi8(firstRow, vv, mask);
        indices();
        StoreTail(out + i, mask, _mm256_inserti128_si256(_mm256_castsi128_si256(half(0)), half(4), 1));
    }
}

void ModulateBy(uint32_t* out, const uint32_t* src, uint32_t factors, int n) {
    const __m256i f = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int32_t>(factors)), _mm256_setzero_si256());
    Steps(out, n, [&](int i, auto load) { return MulBytes(load(src + i), f, f); });
}

void ModulateEach(uint32_t* pixels, const uint32_t* factors, int n) {
    const __m256i zero = _mm256_setzero_si256();
    Steps(pixels, n, [&](int i, auto load) {
        const __m256i f = load(factors + i);
        return MulBytes(load(pixels + i), _mm256_unpacklo_epi8(f, zero), _mm256_unpackhi_epi8(f, zero));
    });
}

void BlendOver(uint32_t* dst, const uint32_t* src, int n) {
    Steps(dst, n, [&](int i, auto load) { return Over(load(src + i), load(dst + i)); });
}

void BlendSolid(uint32_t* dst, uint32_t src, int n) {
    const __m256i s = _mm256_set1_epi32(static_cast<int32_t>(src));
    const __m256i inverse = _mm256_set1_epi16(static_cast<int16_t>(255 - (src >> 24)));
    Steps(dst, n, [&](int i, auto load) { return _mm256_add_epi8(s, MulBytes(load(dst + i), inverse, inverse)); });
}

}  // namespace engine::raster::avx2

#pragma GCC pop_options
#endif
