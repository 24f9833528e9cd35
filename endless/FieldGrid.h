#pragma once
#include <cstdint>
#include <vector>

namespace qm {

// The field's cells, free or taken, column by column from the bottom-left. A flat array
// rather than a map of cell keys: the packing asks about every cell of a phone screen.
class FieldGrid {
public:
    // 25 cells per world unit.
    static constexpr int kCellsPerUnit = 25;

    FieldGrid() = default;
    // Every cell free; a negative size counts as empty.
    FieldGrid(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // A cell outside the grid counts as taken, so no run reaches past the edge.
    bool IsFree(int column, int row) const;
    // Marks the cells [column, column + w) x [row, row + h) taken (clipped to the grid).
    void Take(int column, int row, int w, int h);
    int FreeCount() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> free_;
};

}  // namespace qm
