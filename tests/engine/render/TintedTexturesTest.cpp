#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/RasterSpans.h"
#include "engine/render/Texture.h"
#include "engine/render/TintedTextures.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

class TintedTexturesTest : public testing::HeadlessTest {};

std::vector<uint32_t> TintedByRows(const Texture& t, raster::Tint tint) {
    std::vector<uint32_t> out(t.pixels().begin(), t.pixels().end());
    raster::Modulate(out.data(), static_cast<int>(out.size()), tint);
    return out;
}

// A copy is the texture tinted as rows are tinted, made once per texture and colour in a
// frame; too large a texture, or one past the frame's budget, is left to the caller, and a new
// frame starts empty.
TEST_F(TintedTexturesTest, TintsEachTextureAndColourOncePerFrameWithinItsBudget) {
    auto small = Texture::Solid(9, 7, Color{0.9f, 0.4f, 0.2f, 0.6f});
    auto other = Texture::Solid(3, 3, Color::White());
    auto large = Texture::Solid(TintedTextures::kMaxTexels + 1, 1, Color::White());
    ASSERT_TRUE(small && other && large);
    const raster::Tint red = raster::TintOf(255, 0, 0, 255), faint = raster::TintOf(10, 200, 90, 77);

    TintedTextures cache;
    const uint32_t* a = cache.Find(*small, red);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(a, a + small->pixels().size()), TintedByRows(*small, red));
    EXPECT_EQ(cache.Find(*small, red), a) << "the same texture and colour again";
    const uint32_t* b = cache.Find(*small, faint);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(std::vector<uint32_t>(b, b + small->pixels().size()), TintedByRows(*small, faint));
    const uint32_t* c = cache.Find(*other, red);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(c, c + other->pixels().size()), TintedByRows(*other, red));
    EXPECT_EQ(std::vector<uint32_t>(a, a + small->pixels().size()), TintedByRows(*small, red)) << "earlier copies stay";
    EXPECT_EQ(cache.Find(*large, red), nullptr);

    // Spend the budget on copies of a texture in many colours: then Find says no.
    auto big = Texture::Solid(128, 128, Color::White());
    ASSERT_TRUE(big);
    int made = 0;
    for (int k = 1; k < 256 && cache.Find(*big, raster::TintOf(static_cast<uint8_t>(k), 0, 0, 255)); ++k) ++made;
    const size_t before = 2 * small->pixels().size() + other->pixels().size();
    EXPECT_EQ(made, static_cast<int>((TintedTextures::kBudgetTexels - before) / (128 * 128)));
    const size_t left = TintedTextures::kBudgetTexels - before - static_cast<size_t>(made) * 128 * 128;
    auto tooMany = Texture::Solid(static_cast<int>(left) + 1, 1, Color::White());
    auto justFits = Texture::Solid(static_cast<int>(left), 1, Color::White());
    EXPECT_EQ(cache.Find(*tooMany, faint), nullptr);
    EXPECT_NE(cache.Find(*justFits, faint), nullptr);
    EXPECT_EQ(cache.Find(*other, faint), nullptr) << "nothing left";

    cache.Clear();
    const uint32_t* again = cache.Find(*other, faint);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(again, again + other->pixels().size()), TintedByRows(*other, faint));
}

}  // namespace
}  // namespace engine
