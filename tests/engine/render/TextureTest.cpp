/*
 * Checks that a Texture holds the premultiplied ARGB pixels the rasteriser expects, whatever
 * surface format or file it came from. Expected rebuilds those pixels independently through SDL's
 * converter, and ExpectSamePixels compares them with the texture along with its opaque flag. The
 * tests feed it surfaces in many layouts, a palette image and PNG files, then check what is left
 * of a texture once the engine is gone.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Straight-alpha RGBA texels with every kind of alpha the conversion treats apart: clear,
// solid, and in between, over colours that round differently. 7 wide so 3-byte rows pad.
constexpr int kW = 7, kH = 3;
const std::array<std::array<uint8_t, 4>, kW * kH> kTexels = {{
    {255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 128}, {255, 255, 255, 1},   {12, 200, 77, 254},
    {99, 98, 97, 127}, {1, 2, 3, 255}, {255, 128, 0, 64}, {7, 7, 7, 7},        {200, 100, 50, 200},
    {0, 0, 0, 0},     {255, 255, 255, 255}, {33, 66, 99, 33}, {250, 5, 125, 129}, {0, 0, 0, 255},
    {1, 1, 1, 2},     {128, 128, 128, 128}, {255, 0, 255, 250}, {40, 80, 120, 160}, {9, 9, 9, 255},
    {77, 88, 99, 0},
}};

// Copies texel by texel because a row may be longer than its pixels: i / kW picks the row by pitch
// and i % kW the column. RGBA32 means bytes in R, G, B, A order on any machine, which is how
// kTexels is laid out.
Surface Source() {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32));
    for (int i = 0; i < kW * kH; ++i)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + (i / kW) * s->pitch + (i % kW) * 4, kTexels[i].data(), 4);
    return s;
}

// What the rasteriser has always been given: SDL's own ARGB8888 conversion, then
// premultiplied with the rounding of SDL's blenders.
std::vector<uint32_t> Expected(SDL_Surface* s, bool* opaque) {
    Surface argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    std::vector<uint32_t> out;
    // Stays 0xFF only while every alpha is 255; a single translucent texel clears a bit for good.
    uint32_t alphaAnd = 0xFF;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch)[x];
            const uint32_t a = p >> 24;
            alphaAnd &= a;
            // Integer form of c * a / 255. For c = 255 and a = 128: (32640 + 1) * 257 = 8388737,
            // and shifting by 16 gives 128. With a = 0 it gives 0, so clear texels lose their
            // colour too.
            auto scale = [a](uint32_t c) { return ((c * a + 1) * 257) >> 16; };
            out.push_back(a == 255 ? p
                                   : (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) |
                                         scale(p & 0xFF));
        }
    *opaque = alphaAnd == 0xFF;
    return out;
}

// Collects only the bytes that hold pixels. A 3-byte row uses 7 * 3 = 21 bytes and is padded to
// 24, and the padding has no defined content to compare.
std::vector<uint8_t> Bytes(SDL_Surface* s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * s->format->BytesPerPixel);
    }
    return out;
}

// The original must be the surface the texture was built from: a format such as RGB565 loses
// colour bits, so comparing with Source() would fail.
void ExpectSamePixels(const Texture& tex, SDL_Surface* original) {
    bool opaque = false;
    const std::vector<uint32_t> expected = Expected(original, &opaque);
    EXPECT_EQ(std::vector<uint32_t>(tex.pixels().begin(), tex.pixels().end()), expected);
    EXPECT_EQ(tex.opaque(), opaque);
    EXPECT_NE(tex.sdl(), nullptr);
    EXPECT_TRUE(tex.alive());
}

class TextureTest : public testing::HeadlessTest {};

// Read in place, read through SDL's converter (packed, palettes, colour keys): the rasteriser
// gets the same premultiplied pixels either way, and the caller's surface is left as it was.
TEST_F(TextureTest, FromSurfaceMatchesSdlConversionInEveryFormat) {
    Surface source = Source();
    struct Case {
        uint32_t format;
        bool colorKey;
    };
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGBA32, false},   {SDL_PIXELFORMAT_ARGB8888, false}, {SDL_PIXELFORMAT_BGRA32, false},
        {SDL_PIXELFORMAT_RGBA8888, false}, {SDL_PIXELFORMAT_RGB888, false},   {SDL_PIXELFORMAT_RGB24, false},
        {SDL_PIXELFORMAT_BGR24, false},    {SDL_PIXELFORMAT_RGBA4444, false}, {SDL_PIXELFORMAT_RGB565, false},
        {SDL_PIXELFORMAT_RGB888, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format) + std::string(c.colorKey ? " keyed" : ""));
        Surface s(SDL_ConvertSurfaceFormat(source.get(), c.format, 0));
        ASSERT_TRUE(s);
        // The first texel is pure red, so the key is sure to match something; SDL's conversion to
        // a format with alpha makes such pixels transparent.
        if (c.colorKey) SDL_SetColorKey(s.get(), SDL_TRUE, SDL_MapRGB(s->format, 255, 0, 0));
        const std::vector<uint8_t> before = Bytes(s.get());
        auto tex = Texture::FromSurface(s.get());
        ASSERT_TRUE(tex);
        ExpectSamePixels(*tex, s.get());
        EXPECT_EQ(Bytes(s.get()), before);
    }
    // Translucent palette entries.
    Surface indexed(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8));
    // One solid, one translucent and one clear entry, which the i % 3 below spreads over the whole
    // image.
    const SDL_Color colors[] = {{255, 0, 0, 255}, {0, 128, 255, 100}, {10, 20, 30, 0}};
    SDL_SetPaletteColors(indexed->format->palette, colors, 0, 3);
    // One byte per pixel at 7 wide still leaves padding, so rows start at multiples of pitch, not
    // of kW.
    for (int i = 0; i < kW * kH; ++i) static_cast<uint8_t*>(indexed->pixels)[(i / kW) * indexed->pitch + i % kW] = i % 3;
    auto tex = Texture::FromSurface(indexed.get());
    ASSERT_TRUE(tex);
    ExpectSamePixels(*tex, indexed.get());
}

// Loading converts the decoded image where it lies; the pixels must still match, whether the
// file has alpha or not.
TEST_F(TextureTest, LoadedFilesMatchSdlConversion) {
    Surface source = Source();
    // RGB24 has no alpha channel, so the PNG saved from it has none either and the texture must
    // come out opaque.
    Surface solid(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGB24, 0));
    const std::pair<std::string, SDL_Surface*> files[] = {{"alpha.png", source.get()}, {"solid.png", solid.get()}};
    for (const auto& [name, surface] : files) {
        SCOPED_TRACE(name);
        const std::string path = dataDir_.str() + "/" + name;
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        // The reference is a second decode of the same file, so the comparison covers the
        // conversion alone and does not depend on the layout the decoder picks.
        Surface decoded(IMG_Load(path.c_str()));
        ASSERT_TRUE(decoded);
        auto tex = Texture::Load(path);
        ASSERT_TRUE(tex);
        EXPECT_EQ(tex->width(), kW);
        EXPECT_EQ(tex->height(), kH);
        ExpectSamePixels(*tex, decoded.get());
    }
    auto white = Texture::Solid(3, 2, Color::FromBytes(255, 255, 255, 128));
    ASSERT_TRUE(white);
    ASSERT_EQ(white->pixels().size(), 6u);
    // White at alpha 128 premultiplies to 128 in each colour, so all four bytes are 0x80.
    EXPECT_EQ(white->pixels()[5], 0x80808080u);
    EXPECT_FALSE(white->opaque());
}

TEST_F(TextureTest, PixelsOutliveTheRendererButTheTextureReadsDead) {
    auto tex = Texture::Solid(2, 2, Color::White());
    ASSERT_TRUE(tex);
    // Destroys the engine while the test still holds the texture. From then on sdl() must give
    // null and not a handle to something destroyed, while the pixels belong to the texture and
    // stay readable.
    engine_.reset();
    EXPECT_FALSE(tex->alive());
    EXPECT_EQ(tex->sdl(), nullptr);
    ASSERT_EQ(tex->pixels().size(), 4u);
    EXPECT_EQ(tex->pixels()[3], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace engine
