/*
 * Holds the settings of a grid of equal cells and answers the size queries of the layout system.
 * Each setter marks the group dirty, even when the value is unchanged.
 */
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup {
public:
    // The order matters: SetLayout reads the value modulo 2 as left or right and halved as upper
    // or lower.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) { cellSize_ = s; MarkDirty(); }
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { spacing_ = s; MarkDirty(); }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { startCorner_ = c; MarkDirty(); }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { startAxis_ = a; MarkDirty(); }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; MarkDirty(); }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n);

    float minSize(int axis) override;
    float preferredSize(int axis) override;
    // The grid asks for no share of spare room on either axis.
    float flexibleSize(int) override { return 0; }

protected:
    void SetLayout() override;

private:
    int ColumnsFor(int childCount, float width) const;

    Vec2 cellSize_{100, 100};
    Vec2 spacing_{};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    // Columns or rows, depending on the constraint, and ignored when Flexible. SetConstraintCount
    // keeps it at 1 or more, since it is used as a divisor.
    int constraintCount_ = 2;
};

}  // namespace engine
