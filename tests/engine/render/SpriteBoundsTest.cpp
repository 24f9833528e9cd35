/*
 * Checks the world-space rectangle a sprite renderer reports, which follows from image size,
 * pixels per unit, pivot and the transforms of the object and its parent. It also checks that a
 * renderer without a sprite has no extent and adds nothing to the draw list.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderTest;

// Compares with a tolerance because scaling and rotation in floats leave small errors that exact
// equality would reject.
void ExpectRectNear(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.width, b.width, 1e-4f);
    EXPECT_NEAR(a.height, b.height, 1e-4f);
}

TEST_F(RenderTest, SpriteBoundsFollowPivotPixelsPerUnitAndTransform) {
    auto tex = Texture::Solid(200, 100, Color::White());
    ASSERT_TRUE(tex);
    struct Case {
        const char* what;
        Vec2 pivot;
        float ppu;
        Vec3 position;
        Vec3 scale;
        float rotation;
        // The image is 200x100, so 100 pixels per unit gives 2x1 units and 50 gives 4x2. A quarter
        // turn swaps 2x1 into 1x2, and a negative scale moves the rect to the other side of the
        // pivot while its width stays positive.
        Rect expected;
    } cases[] = {
        {"centre pivot", {0.5f, 0.5f}, 100, {1, 1, 0}, {1, 1, 1}, 0, {0, 0.5f, 2, 1}},
        {"bottom-left pivot, scaled", {0, 0}, 100, {1, 1, 0}, {2, 3, 1}, 0, {1, 1, 4, 3}},
        {"top-right pivot, 50 ppu", {1, 1}, 50, {0, 0, 0}, {1, 1, 1}, 0, {-4, -2, 4, 2}},
        {"rotated a quarter turn", {0.5f, 0.5f}, 100, {0, 0, 0}, {1, 1, 1}, 90, {-0.5f, -1, 1, 2}},
        {"mirrored by negative scale", {0, 0.5f}, 100, {0, 0, 0}, {-1, 1, 1}, 0, {-2, -0.5f, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* r = MakeSprite("s", Sprite::Create(tex, {}, c.pivot, c.ppu), {}, Color::White());
        r->transform().SetLocalPosition(c.position);
        r->transform().SetLocalScale(c.scale);
        r->transform().SetLocalRotation(c.rotation);
        ExpectRectNear(r->bounds(), c.expected);
    }
}

TEST_F(RenderTest, SpriteBoundsIncludeTheParentTransform) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    auto* r = MakeSprite("child", WhiteSprite(100, 100, {0, 0}), {}, Color::White(), parent);
    r->transform().SetLocalPosition({1, 1, 0});
    // The parent's scale applies to the child's offset as well as its size: 10 + 1 * 2 = 12
    // across, 0 + 1 * 2 = 2 up, and one unit of sprite becomes 2.
    ExpectRectNear(r->bounds(), {12, 2, 2, 2});
}

TEST_F(RenderTest, SpriteWithoutAnImageHasEmptyBoundsAndDrawsNothing) {
    // With a camera present, an empty draw list can be put down to the missing sprite.
    MakeCamera();
    auto* r = MakeSprite("none", nullptr, {1, 2}, Color::White());
    EXPECT_EQ(r->bounds(), (Rect{1, 2, 0, 0}));
    DrawList list;
    pipeline().BuildDrawList(list);
    EXPECT_EQ(list.quadCount(), 0u);
}

}  // namespace
}  // namespace engine
