/*
 * Keeps one byte per cell, 1 for free and 0 for taken, row after row in a flat array. Cells only
 * ever go from free to taken.
 */
#include "endless/FieldGrid.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace qm {

FieldGrid::FieldGrid(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      free_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 1) {}

bool FieldGrid::IsFree(int column, int row) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return false;
    return free_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)] != 0;
}

void FieldGrid::Take(int column, int row, int w, int h) {
    // Clips the block to the grid: at width 10, column 8 with w 4 takes only columns 8 and 9.
    const int c0 = std::max(column, 0), c1 = std::min(column + w, width_);
    const int r0 = std::max(row, 0), r1 = std::min(row + h, height_);
    for (int r = r0; r < r1; ++r) {
        auto rowStart = free_.begin() + static_cast<std::ptrdiff_t>(r) * width_;
        std::fill(rowStart + c0, rowStart + std::max(c0, c1), uint8_t{0});
    }
}

// Free cells hold 1, so the sum is their count.
int FieldGrid::FreeCount() const { return std::accumulate(free_.begin(), free_.end(), 0); }

}  // namespace qm
