#include <gtest/gtest.h>

#include "game/PictureBound.h"

namespace qm {
namespace {

// A 10 x 20 picture seen through a view 2 high (orthographic size 1) and 1 wide: the bars'
// shares let the view travel past the edges by exactly what they hide, and no further.
TEST(PictureBoundCoverTest, TheViewTravelsPastAnEdgeByWhatTheBarsThereHide) {
    PictureBound bound;
    bound.halfExtents = {5, 10};
    struct Case {
        float top, bottom, right;
        engine::Vec2 proposed, expected;
    } cases[] = {
        {0, 0, 0, {100, -100}, {4.5f, -9}},          // no bars: inside the picture
        {0, 0.25f, 0, {0, -100}, {0, -9.5f}},         // a quarter of the view's height at the bottom
        {0.1f, 0, 0, {0, 100}, {0, 9.2f}},            // a tenth at the top
        {0, 0, 0.2f, {100, 0}, {4.7f, 0}},            // a fifth of its width at the right
        {0, 0, 0.2f, {-100, 0}, {-4.5f, 0}},          // the left edge keeps its bound
    };
    for (const Case& c : cases) {
        bound.coverTop = c.top;
        bound.coverBottom = c.bottom;
        bound.coverRight = c.right;
        const engine::Vec3 at = bound.Clamp({c.proposed.x, c.proposed.y, -10}, 1, 0.5f, 1);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.top << " " << c.bottom << " " << c.right;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.top << " " << c.bottom << " " << c.right;
    }
}

}  // namespace
}  // namespace qm
