#include "engine/render/CoverMap.h"

#include <algorithm>
#include <bit>

#include "engine/render/RasterSpansVector.h"

#if QM_HAS_VECTOR_SPANS
#include <immintrin.h>
#endif

namespace engine {

void CoverMap::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = (width_ + kTileWidth - 1) / kTileWidth;
    rows_ = (height_ + kTileHeight - 1) / kTileHeight;
    // Each row padded with uncovered tiles, so that masks are made 8 tiles at a time to the end.
    stride_ = columns_ + 8;
    tiles_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(rows_), 0);
    rowHighest_.assign(static_cast<size_t>(rows_), 0);
    highest_ = 0;
}

void CoverMap::Cover(int x0, int y0, int x1, int y1, uint32_t ordinal) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    // Tiles whose every pixel lies inside; the last column and row of tiles end at the target's
    // edge, so a box reaching the edge covers them whole.
    const int c0 = (x0 + kTileWidth - 1) / kTileWidth, r0 = (y0 + kTileHeight - 1) / kTileHeight;
    const int c1 = x1 >= width_ ? columns_ : x1 / kTileWidth, r1 = y1 >= height_ ? rows_ : y1 / kTileHeight;
    if (c0 >= c1 || r0 >= r1) return;
    for (int r = r0; r < r1; ++r) {
        uint32_t* row = tiles_.data() + static_cast<size_t>(r) * static_cast<size_t>(stride_);
        std::fill(row + c0, row + c1, ordinal);
        rowHighest_[static_cast<size_t>(r)] = ordinal;
    }
    highest_ = std::max(highest_, ordinal);
}

namespace {
// Bit i set when tiles[i] > ordinal (the tile is covered by a later primitive), i < count <= 64;
// tiles may be read up to the next multiple of 8 past count (the rows' padding), bits past
// count are left for the caller to drop.
uint64_t HiddenMaskPlain(const uint32_t* tiles, int count, uint32_t ordinal) {
    uint64_t mask = 0;
    for (int i = 0; i < count; ++i) mask |= uint64_t{tiles[i] > ordinal} << i;
    return mask;
}

#if QM_HAS_VECTOR_SPANS
__attribute__((target("avx2"))) uint64_t HiddenMaskAvx2(const uint32_t* tiles, int count, uint32_t ordinal) {
    // Unsigned compare as signed, both sides shifted by 2^31.
    const __m256i flip = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i limit = _mm256_xor_si256(_mm256_set1_epi32(static_cast<int>(ordinal)), flip);
    uint64_t mask = 0;
    for (int i = 0; i < count; i += 8) {
        const __m256i t = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(tiles + i)), flip);
        const int bits = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(t, limit)));
        mask |= static_cast<uint64_t>(static_cast<uint32_t>(bits)) << i;
    }
    return mask;
}
#endif

uint64_t HiddenMask(const uint32_t* tiles, int count, uint32_t ordinal) {
#if QM_HAS_VECTOR_SPANS
    if (raster::avx2::Available()) return HiddenMaskAvx2(tiles, count, ordinal);
#endif
    return HiddenMaskPlain(tiles, count, ordinal);
}
}  // namespace

int CoverMap::VisibleRuns(int tileRow, int x0, int x1, uint32_t ordinal, Run* out) const {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (x0 >= x1) return 0;
    if (tileRow < 0 || tileRow >= rows_ || ordinal >= rowHighest_[static_cast<size_t>(tileRow)]) {
        out[0] = {x0, x1};
        return 1;
    }
    const uint32_t* row = tiles_.data() + static_cast<size_t>(tileRow) * static_cast<size_t>(stride_);
    int count = 0;
    bool open = false;
    // 64 tiles at a time: runs of clear bits are visible, runs of set bits hidden.
    for (int c = x0 / kTileWidth, last = (x1 - 1) / kTileWidth; c <= last; c += 64) {
        const int n = std::min(64, last - c + 1);
        const uint64_t all = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
        const uint64_t hidden = HiddenMask(row + c, n, ordinal) & all;
        int at = 0;
        while (at < n) {
            const uint64_t rest = (open ? hidden : ~hidden & all) >> at;
            if (rest == 0) break;  // the state holds to the end of this word
            at += std::countr_zero(rest);
            const int x = c + at;
            if (open) {
                out[count++].x1 = x * kTileWidth;
            } else {
                out[count] = {std::max(x * kTileWidth, x0), x1};
            }
            open = !open;
        }
    }
    return open ? count + 1 : count;
}

}  // namespace engine
