/*
 * Lays children out in cells of one size and reports the size such a grid asks for. The
 * constraint, or the number of cells that fit, gives the columns and rows; SetLayout then turns
 * each child's index into a cell and a position. Height depends on the rect's current width unless
 * a count is fixed, so the width has to be settled before the height is asked for.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Rounds up: 7 children in rows of 3 give (7 + 3 - 1) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::SetConstraintCount(int n) {
    if (n < 1) {
        Log::Error("GridLayoutGroup: constraint count {} is below 1; using 1", n);
        n = 1;
    }
    constraintCount_ = n;
    MarkDirty();
}

int GridLayoutGroup::ColumnsFor(int childCount, float width) const {
    switch (constraint_) {
        case Constraint::FixedColumnCount: return constraintCount_;
        case Constraint::FixedRowCount: return std::max(1, CeilDiv(childCount, constraintCount_));
        case Constraint::Flexible: break;
    }
    const float step = cellSize_.x + spacing_.x;
    // Cells that do not advance would divide by zero or give a negative count, so the children go
    // in one line.
    if (step <= 0) return std::max(1, childCount);
    // N cells have N - 1 gaps, hence the extra spacing. With cells of 100, spacing 10 and no
    // padding, width 320 gives 330 / 110 = 3 columns; the 0.001 keeps rounding error from turning
    // such an exact fit into 2.
    return std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) / step)));
}

float GridLayoutGroup::minSize(int axis) {
    const int n = static_cast<int>(LayoutChildren().size());
    if (axis == 0) {
        const int cols = constraint_ == Constraint::Flexible ? 1 : ColumnsFor(n, 0);
        return padding().horizontal() + cols * cellSize_.x + (cols - 1) * spacing_.x;
    }
    return preferredSize(1);
}

float GridLayoutGroup::preferredSize(int axis) {
    const int n = static_cast<int>(LayoutChildren().size());
    if (axis == 0) {
        // Aims at a square without looking at the width: 5 children ask for 3 columns.
        const int cols = constraint_ == Constraint::Flexible
                             ? std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))))
                             : ColumnsFor(n, 0);
        return padding().horizontal() + cols * cellSize_.x + (cols - 1) * spacing_.x;
    }
    int rows;
    if (constraint_ == Constraint::FixedRowCount)
        rows = constraintCount_;
    else
        rows = std::max(1, CeilDiv(n, ColumnsFor(n, OwnRect().width)));
    return padding().vertical() + rows * cellSize_.y + (rows - 1) * spacing_.y;
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Rect own = OwnRect();
    int countX, countY;
    if (constraint_ == Constraint::FixedColumnCount) {
        countX = constraintCount_;
        countY = CeilDiv(n, countX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        countY = constraintCount_;
        countX = CeilDiv(n, countY);
    } else {
        countX = ColumnsFor(n, own.width);
        const float stepY = cellSize_.y + spacing_.y;
        countY = stepY <= 0 ? n
                            : std::max(1, static_cast<int>(std::floor(
                                              (own.height - padding().vertical() + spacing_.y + 0.001f) / stepY)));
    }
    // perMainAxis is where a line wraps; actualX and actualY are the cells in use, so that
    // alignment works on the filled block. Two children in a row with room for five wrap at 5 but
    // are aligned as 2 by 1.
    int perMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = countX;
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, CeilDiv(n, perMainAxis));
    }
    const float requiredX = actualX * cellSize_.x + (actualX - 1) * spacing_.x;
    const float requiredY = actualY * cellSize_.y + (actualY - 1) * spacing_.y;
    const float startX = StartOffset(0, requiredX), startY = StartOffset(1, requiredY);
    const int corner = static_cast<int>(startCorner_);
    for (int i = 0; i < n; ++i) {
        int x = startAxis_ == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis_ == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Odd corners are on the right and values from 2 up are at the bottom. From LowerRight
        // (3), child 0 of a 3 by 2 grid moves from cell (0, 0) to (2, 1).
        if (corner % 2 == 1) x = actualX - 1 - x;
        if (corner / 2 == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[i], 0, startX + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        SetChildAlongAxis(*children[i], 1, startY + (cellSize_.y + spacing_.y) * y, cellSize_.y);
    }
}

}  // namespace engine
