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

// A copy is the texture tinted as rows are tinted, made once per texture and colour; too large
// a texture, or one past the budget, is left to the caller, and the frame after one that ran
// out starts empty.
TEST_F(TintedTexturesTest, TintsEachTextureAndColourOnceWithinItsBudget) {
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

    cache.BeginFrame();
    const uint32_t* again = cache.Find(*other, faint);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(again, again + other->pixels().size()), TintedByRows(*other, faint));
}

// Copies outlive the frame they were made in, but never a change of the texture's pixels, nor
// the texture itself: another texture made later (at whatever address) gets its own copy.
TEST_F(TintedTexturesTest, CopiesAreKeptAcrossFramesUntilThePixelsChange) {
    const raster::Tint tint = raster::TintOf(200, 100, 50, 255);
    auto texture = Texture::Solid(4, 4, Color::White());
    ASSERT_TRUE(texture);
    TintedTextures cache;
    cache.BeginFrame();
    const uint32_t* first = cache.Find(*texture, tint);
    ASSERT_NE(first, nullptr);
    cache.BeginFrame();
    EXPECT_EQ(cache.Find(*texture, tint), first) << "kept for the next frame";

    texture->SetPixels(std::vector<uint32_t>(16, 0xFF336699u));
    cache.BeginFrame();
    const uint32_t* changed = cache.Find(*texture, tint);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(changed, changed + 16), TintedByRows(*texture, tint));

    for (int i = 0; i < 50; ++i) {
        texture.reset();
        texture = Texture::Solid(4, 4, Color{0.1f * static_cast<float>(i % 10), 0.5f, 1, 1});
        ASSERT_TRUE(texture);
        cache.BeginFrame();
        const uint32_t* copy = cache.Find(*texture, tint);
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(std::vector<uint32_t>(copy, copy + 16), TintedByRows(*texture, tint)) << "texture " << i;
    }
}

}  // namespace
}  // namespace engine
