/*
 * Drives the layout groups and the size fitter through whole frames and checks where the children
 * end up. The fixture makes one 300 x 100 container under a canvas; a test adds a group component
 * to it, fills it through AddItem, runs a frame and compares the results with hand-computed
 * positions. Setters and AddItem come before RunFrames, because the expected rects are read after
 * the frame that follows the edits. The last test counts layout passes instead of positions, to
 * pin down when a group may do work.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiCoreFixture.h"

namespace engine::testing {
namespace {

// Keeps the container without a group, so that each test chooses its own. The children hang
// directly under the container, which makes it the parent that ExpectPlaced measures against.
class LayoutGroupTest : public UiCoreTest {
protected:
    void SetUp() override {
        UiCoreTest::SetUp();
        canvas_ = MakeCanvas();
        container_ = MakeElement("Container", &canvas_->gameObject(), {0, 0}, {0, 0}, {0, 0}, {}, {300, 100});
    }

    // The item starts as a 1 x 1 rect with centred anchors, so a rect that meets an expectation
    // must have come from the group. With the default flexWidth of -1 an item claims no share of
    // spare width, as the item "Fixed" shows further down.
    RectTransform* AddItem(const char* name, float prefWidth, float prefHeight, float flexWidth = -1) {
        auto* rt = MakeElement(name, &container_->gameObject(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {1, 1});
        auto* e = rt->gameObject().AddComponent<LayoutElement>();
        e->SetPreferredWidth(prefWidth);
        e->SetPreferredHeight(prefHeight);
        e->SetFlexibleWidth(flexWidth);
        return rt;
    }

    // Takes distances from the parent's left and top edges, the way padding is thought of, while
    // rects have y growing upwards. In a parent 100 high, a child from y = 10 to y = 90 has top =
    // 100 - 90 = 10.
    static void ExpectPlaced(const RectTransform& rt, float x, float top, float w, float h) {
        const Rect r = RectInParent(rt);
        // A rect's origin is its own pivot, so the parent's x and y need not be zero and have to
        // be subtracted below.
        const Rect parent = rt.gameObject().parent()->GetComponent<RectTransform>()->rect();
        EXPECT_NEAR(r.x - parent.x, x, 1e-3f) << rt.name();
        EXPECT_NEAR(parent.y + parent.height - (r.y + r.height), top, 1e-3f) << rt.name();
        EXPECT_NEAR(r.width, w, 1e-3f) << rt.name();
        EXPECT_NEAR(r.height, h, 1e-3f) << rt.name();
    }

    Canvas* canvas_ = nullptr;
    RectTransform* container_ = nullptr;
};

// With width expansion off, each x is the previous one plus 50 width and 10 spacing: 10, 70, 130.
// Height expansion is left at its default and stretches the children to 100 - 2 * 10 = 80 in spite
// of their preferred 30.
TEST_F(LayoutGroupTest, HorizontalRowHonoursPaddingSpacingAndAlignment) {
    auto* row = container_->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetPadding({10, 10, 10, 10});
    row->SetSpacing(10);
    row->SetChildForceExpandWidth(false);
    auto* a = AddItem("A", 50, 30);
    auto* b = AddItem("B", 50, 30);
    auto* c = AddItem("C", 50, 30);
    RunFrames(1);
    ExpectPlaced(*a, 10, 10, 50, 80);
    ExpectPlaced(*b, 70, 10, 50, 80);
    ExpectPlaced(*c, 130, 10, 50, 80);

    // Centred: the 190-wide row sits in the middle of 300; no forced height keeps 30.
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    // Across, (300 - 190) / 2 + 10 padding = 65 for A, and C follows two steps of 60 later at 185.
    // Down, the child and its padding need 30 + 20 = 50, so the top is (100 - 50) / 2 + 10 = 35.
    row->SetChildForceExpandHeight(false);
    RunFrames(1);
    ExpectPlaced(*a, 65, 35, 50, 30);
    ExpectPlaced(*c, 185, 35, 50, 30);
}

// Covers both sides of the preferred total: spare width is added on top of the preferred widths by
// flexible weight, and a shortage takes width away from them.
TEST_F(LayoutGroupTest, SpareWidthGoesToFlexibleChildren) {
    auto* row = container_->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetChildForceExpandWidth(false);
    auto* fixed = AddItem("Fixed", 100, 20);
    auto* grow1 = AddItem("Grow1", 20, 20, 1);
    auto* grow3 = AddItem("Grow3", 20, 20, 3);
    RunFrames(1);
    // 300 - 140 preferred = 160 spare, shared 1:3.
    ExpectPlaced(*fixed, 0, 0, 100, 100);
    // Its preferred 20 plus a quarter of the 160 spare gives 60; Grow3 gets 20 + 120 = 140.
    ExpectPlaced(*grow1, 100, 0, 60, 100);
    ExpectPlaced(*grow3, 160, 0, 140, 100);

    // Too little room: children shrink from preferred towards min, in proportion.
    container_->SetSizeDelta({70, 100});
    // The other two have no minimum set and count as 0, so the minimum total is 50 and the
    // fraction is (70 - 50) / (140 - 50) = 2/9.
    fixed->GetComponent<LayoutElement>()->SetMinWidth(50);
    RunFrames(1);
    // min 50 / preferred 140 in 70: each child goes 2/9 of the way from min to preferred.
    const float t = 2 / 9.f;
    ExpectPlaced(*fixed, 0, 0, 50 + 50 * t, 100);
    ExpectPlaced(*grow1, 50 + 50 * t, 0, 20 * t, 100);
}

// Padding is given as left, right, top, bottom: the width is 200 - 5 - 5 = 190 and the first child
// starts 10 down. Inactive children and those that ignore layout add neither height nor a spacing
// gap, so C sits at 45 + 40 + 5 = 90.
TEST_F(LayoutGroupTest, VerticalColumnStacksFromTheTop) {
    container_->SetSizeDelta({200, 300});
    auto* column = container_->gameObject().AddComponent<VerticalLayoutGroup>();
    column->SetPadding({5, 5, 10, 0});
    column->SetSpacing(5);
    column->SetChildForceExpandHeight(false);
    auto* a = AddItem("A", 50, 30);
    auto* b = AddItem("B", 50, 40);
    auto* hidden = AddItem("Hidden", 50, 1000);
    hidden->gameObject().SetActive(false);
    auto* ignored = AddItem("Ignored", 50, 1000);
    ignored->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto* c = AddItem("C", 50, 20);
    RunFrames(1);
    ExpectPlaced(*a, 5, 10, 190, 30);
    ExpectPlaced(*b, 5, 45, 190, 40);
    ExpectPlaced(*c, 5, 90, 190, 20);
    // Axis 1 is vertical. The sum has two gaps for three children, and would exceed 1000 if either
    // left-out child were counted.
    EXPECT_FLOAT_EQ(column->preferredSize(1), 10 + 30 + 5 + 40 + 5 + 20);
}

// The items ask for a preferred size of 0 and still come out 100 x 50, since the grid sizes them
// by its cell.
TEST_F(LayoutGroupTest, GridFillsRowsOfCells) {
    container_->SetSizeDelta({320, 400});
    auto* grid = container_->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 10});
    std::vector<RectTransform*> items;
    for (const char* n : {"0", "1", "2", "3", "4"}) items.push_back(AddItem(n, 0, 0));
    RunFrames(1);
    // (320 + 10) / 110 = 3 columns.
    ExpectPlaced(*items[2], 220, 0, 100, 50);
    ExpectPlaced(*items[3], 0, 60, 100, 50);

    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    // Filling from the right mirrors the order inside the 210 wide block of two columns, while the
    // block itself stays at the container's left. Item 0 is therefore at x = 110, not at 220, and
    // item 3, second in its row, is at 0.
    grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    RunFrames(1);
    ExpectPlaced(*items[0], 110, 0, 100, 50);
    ExpectPlaced(*items[3], 0, 60, 100, 50);
    ExpectPlaced(*items[4], 110, 120, 100, 50);
    EXPECT_FLOAT_EQ(grid->preferredSize(1), 3 * 50 + 2 * 10);

    // A count below one is reported and raised to 1; the former 2 is not kept.
    grid->SetConstraintCount(0);
    EXPECT_TRUE(log_.Contains("constraint count", LogType::Error));
    EXPECT_EQ(grid->constraintCount(), 1);
}

// Group and fitter share one object: the column supplies the preferred height and the fitter
// writes it to the container, 30 + 4 + 50 = 84 in place of the authored 100.
TEST_F(LayoutGroupTest, ContentSizeFitterTakesThePreferredSize) {
    auto* column = container_->gameObject().AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(4);
    auto* fitter = container_->gameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    AddItem("A", 10, 30);
    AddItem("B", 10, 50);
    RunFrames(1);
    EXPECT_FLOAT_EQ(container_->rect().height, 84);
    EXPECT_FLOAT_EQ(container_->rect().width, 300);  // unconstrained axis untouched

    // A later child must grow the container by its height plus one more gap, 84 + 4 + 16 = 104,
    // and hiding it must take both away again.
    auto* late = AddItem("C", 10, 16);
    RunFrames(1);
    EXPECT_FLOAT_EQ(container_->rect().height, 104);
    late->gameObject().SetActive(false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(container_->rect().height, 84);
}

// Guards against a group that lays out on every frame, and equally against one that misses a
// change.
TEST_F(LayoutGroupTest, CleanLayoutIsNotRecomputed) {
    auto* row = container_->gameObject().AddComponent<HorizontalLayoutGroup>();
    auto* a = AddItem("A", 50, 30);
    AddItem("B", 50, 30);
    // Two frames let the first layout settle before the count is taken as the baseline.
    RunFrames(2);
    const size_t settled = row->layoutCount();
    RunFrames(30);
    EXPECT_EQ(row->layoutCount(), settled);

    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    // The edits run in this order on the same row, each on the state the former one left. Every
    // one must alter something the layout depends on, or the count would rightly stay put.
    const Edit edits[] = {
        {"child preference", [&] { a->GetComponent<LayoutElement>()->SetPreferredWidth(70); }},
        {"container size", [&] { container_->SetSizeDelta({400, 100}); }},
        {"child added", [&] { AddItem("C", 10, 10); }},
        {"child hidden", [&] { a->gameObject().SetActive(false); }},
        {"group setting", [&] { row->SetSpacing(3); }},
    };
    for (const auto& e : edits) {
        const size_t before = row->layoutCount();
        e.apply();
        RunFrames(1);
        EXPECT_GT(row->layoutCount(), before) << e.what;
        const size_t after = row->layoutCount();
        RunFrames(5);
        // One follow-up pass is tolerated after the frame of the edit; more within five idle
        // frames means the layout keeps marking itself dirty.
        EXPECT_LE(row->layoutCount(), after + 1) << e.what << " keeps relaying out";
    }
}

}  // namespace
}  // namespace engine::testing
