/*
 * Checks filled, sliced and aspect-preserving images. The radial fill is tested first as plain
 * geometry, by the area and position of the polygon it returns. The fixture tests then put one
 * image on a 200 x 200 screen and inspect either the draw list's vertices or the rendered pixels.
 * One canvas unit is one pixel there, so expected values can be read straight from the element's
 * position and size.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasRendererContext.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiCoreFixture.h"

namespace engine::testing {
namespace {

// The sum's sign depends on the winding, so the absolute value lets clockwise and
// counter-clockwise fills share the same expected areas.
float Area(const std::vector<Vec2>& fan) {
    // Shoelace over the boundary, centre included as the first vertex.
    float twice = 0;
    for (size_t i = 0; i < fan.size(); ++i) {
        const Vec2 a = fan[i], b = fan[(i + 1) % fan.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// The mean of the vertices, not the true centre of area, which is enough to tell the quadrant. The
// fan must not be empty, as its size is the divisor.
Vec2 Centroid(const std::vector<Vec2>& fan) {
    Vec2 sum;
    for (const Vec2& p : fan) sum += p;
    return sum / static_cast<float>(fan.size());
}

// One eighth of the 100 x 60 rect is the triangle from the centre to an edge's middle and a
// corner: 50 x 30 / 2 = 750. The same holds from a side edge, 30 x 50 / 2, so one table serves the
// four origins. Amounts above 1 count as full, and 0 gives no polygon at all.
TEST(ImageRadialFill, CoversTheFilledFractionOfTheRect) {
    const Rect r{0, 0, 100, 60};
    struct Case {
        float amount;
        float area;
    } const cases[] = {{0, 0}, {0.125f, 750}, {0.25f, 1500}, {0.5f, 3000}, {0.75f, 4500}, {1, 6000}, {1.5f, 6000}};
    for (int origin = 0; origin < 4; ++origin)
        for (bool clockwise : {true, false})
            for (const auto& c : cases) {
                const auto fan = Image::RadialFillPolygon(r, c.amount, origin, clockwise);
                if (c.area == 0) {
                    EXPECT_TRUE(fan.empty());
                    continue;
                }
                // Eighths of a turn from an edge's middle end on a corner, so the areas are exact.
                EXPECT_NEAR(Area(fan), c.area, 0.5f)
                    << "amount " << c.amount << " origin " << origin << " clockwise " << clockwise;
            }
}

TEST(ImageRadialFill, DirectionAndOriginPickTheSideThatFillsFirst) {
    const Rect r{0, 0, 100, 100};
    struct Case {
        int origin;
        bool clockwise;
        // Clockwise from the bottom runs towards the left, so the quarter is the lower-left one,
        // with x and y both under 50. Rect coordinates have y pointing up.
        bool left, below;  // which quadrant a quarter fill covers
    } const cases[] = {
        {radial::kBottom, true, true, true},  {radial::kBottom, false, false, true},
        {radial::kTop, true, false, false},   {radial::kTop, false, true, false},
        {radial::kRight, true, false, true},  {radial::kLeft, true, true, false},
    };
    for (const auto& c : cases) {
        const Vec2 centre = Centroid(Image::RadialFillPolygon(r, 0.25f, c.origin, c.clockwise));
        EXPECT_EQ(centre.x < 50, c.left) << c.origin << " " << c.clockwise;
        EXPECT_EQ(centre.y < 50, c.below) << c.origin << " " << c.clockwise;
    }
}

class ImageDrawTest : public UiCoreTest {
protected:
    // Rendering is switched on for the test that reads pixels; the draw list tests look only at
    // the vertices.
    void Configure(EngineConfig& config) override {
        screenWidth_ = 200;
        screenHeight_ = 200;
        render_ = true;
        UiCoreTest::Configure(config);
    }

    // The lower-left corner sits at (50, 50), so a 100 x 100 image spans 50 to 150 on both axes
    // and is centred on the screen.
    Image* MakeImage(Vec2 size) {
        auto* canvas = MakeCanvas("Canvas", false);
        auto* rt = MakeElement("Image", &canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {50, 50}, size);
        return rt->gameObject().AddComponent<Image>();
    }

    // Collects the quads for the current state without running a frame. Each call starts from an
    // empty list, so quads from an earlier build are not counted again.
    DrawList Build() {
        DrawList list;
        engine().pipeline().BuildDrawList(list);
        return list;
    }
};

// The fill must cut the texture coordinates along with the quad; otherwise the whole sprite would
// be squeezed into the filled part. The first half relies on the default fill method and origin,
// horizontal from the left.
TEST_F(ImageDrawTest, LinearFillsCropTheQuadAndItsTexture) {
    auto* image = MakeImage({100, 100});
    image->SetSprite(Sprite::Create(Texture::Solid(40, 20, Color::White())));
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0.25f);
    DrawList list = Build();
    ASSERT_EQ(list.quadCount(), 1u);
    // Left origin: 25 px wide from x = 50; the rect spans SDL y 50..150.
    float minX = 1e9f, maxX = -1e9f, maxU = 0;
    for (const auto& v : list.vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        maxU = std::max(maxU, v.uv.x);
    }
    EXPECT_NEAR(minX, 50, 1e-3f);
    EXPECT_NEAR(maxX, 75, 1e-3f);
    EXPECT_NEAR(maxU, 0.25f, 1e-3f);

    image->SetFillMethod(FillMethod::Vertical);
    image->SetFillOrigin(1);  // from the top
    list = Build();
    float minY = 1e9f, maxY = -1e9f;
    for (const auto& v : list.vertices()) {
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // Vertex y counts down from the top of the screen, so a quarter from the top is y 50 to 75.
    EXPECT_NEAR(minY, 50, 1e-3f);
    EXPECT_NEAR(maxY, 75, 1e-3f);

    // An empty fill adds no quad, not one of zero width.
    image->SetFillAmount(0);
    EXPECT_EQ(Build().quadCount(), 0u);
}

TEST_F(ImageDrawTest, RadialHalfFillDrawsOneSide) {
    auto* image = MakeImage({100, 100});
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(radial::kBottom);
    image->SetColor(Color::Red());
    image->SetFillAmount(0.5f);  // clockwise from the bottom: the left half
    RunFrames(1);
    // The image's middle is at x 100, so 70 and 130 lie on either side of the split. Reversing the
    // direction swaps them.
    EXPECT_TRUE(Near(PixelAt(70, 100), Color::Red()));
    EXPECT_FALSE(Near(PixelAt(130, 100), Color::Red()));
    image->SetFillClockwise(false);
    RunFrames(1);
    EXPECT_FALSE(Near(PixelAt(70, 100), Color::Red()));
    EXPECT_TRUE(Near(PixelAt(130, 100), Color::Red()));
}

TEST_F(ImageDrawTest, SlicedKeepsCornersAndStretchesTheMiddle) {
    auto* image = MakeImage({100, 60});
    // A copy of the created sprite, so that its border can be set before the image receives it.
    auto sprite = std::make_shared<Sprite>(*Sprite::Create(Texture::Solid(30, 30, Color::White())));
    sprite->border = {10, 10, 10, 10};
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    DrawList list = Build();
    // Three columns by three rows: four corners, four edges and the middle.
    ASSERT_EQ(list.quadCount(), 9u);
    // The first quad is the lower-left corner: 10 x 10 on screen from 10 x 10 of texture.
    const auto& v = list.vertices();
    float w = 0, h = 0, du = 0;
    // The largest distance from the first vertex gives the quad's width and height whichever
    // corner that vertex is.
    for (int i = 0; i < 4; ++i) {
        w = std::max(w, std::fabs(v[i].position.x - v[0].position.x));
        h = std::max(h, std::fabs(v[i].position.y - v[0].position.y));
        du = std::max(du, std::fabs(v[i].uv.x - v[0].uv.x));
    }
    EXPECT_NEAR(w, 10, 1e-3f);
    EXPECT_NEAR(h, 10, 1e-3f);
    // The 10 texel border of a 30 texel wide texture is a third of the u range.
    EXPECT_NEAR(du, 10 / 30.f, 1e-3f);

    // Borders wider than the rect shrink to meet instead of overlapping.
    image->rectTransform()->SetSizeDelta({10, 60});
    list = Build();
    for (const auto& vert : list.vertices()) {
        EXPECT_GE(vert.position.x, 50 - 1e-3f);
        EXPECT_LE(vert.position.x, 60 + 1e-3f);
    }
}

TEST_F(ImageDrawTest, PreserveAspectLettersBoxesTheSprite) {
    auto* image = MakeImage({100, 50});
    image->SetSprite(Sprite::Create(Texture::Solid(20, 20, Color::White())));
    image->SetPreserveAspect(true);
    // A square sprite is limited by the height of 50, and the 50 units of width left over are
    // split into 25 on each side.
    const Rect r = image->DrawingRect({0, 0, 100, 50});
    EXPECT_EQ(r, (Rect{25, 0, 50, 50}));
}

}  // namespace
}  // namespace engine::testing
