/*
 * Checks pixels of small frames drawn by the rasteriser against three kinds of expectation:
 * pictures written as letters, a colour gradient worked out by formula, and the output of SDL's
 * software renderer. A test fills a DrawList, has it drawn over a known background and compares
 * pixels through Close, which forgives small rounding differences per channel. One rasteriser
 * serves all the cases of the picture test, so state left over from one draw would show in the
 * next.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

using Pixels = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Straight-alpha RGBA pixels, row by row, as a texture of the headless renderer.
std::shared_ptr<Texture> MakeTexture(int w, int h, const std::vector<std::array<uint8_t, 4>>& rgba) {
    // rgba must hold at least w * h entries. Entry i goes to row i / w and column i % w, so with w
    // = 2 entry 3 is the second texel of the second row.
    Pixels s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int i = 0; i < w * h; ++i) {
        auto* p = static_cast<uint8_t*>(s->pixels) + (i / w) * s->pitch + (i % w) * 4;
        for (int c = 0; c < 4; ++c) p[c] = rgba[static_cast<size_t>(i)][c];
    }
    return Texture::FromSurface(s.get());
}

// Gives top left, top right, bottom right, bottom left, with y growing downwards. The image's
// corners follow this order and not the positions, so Corners(4, 0, 0, 4) starts at the right and
// draws the image mirrored.
std::array<Vec2, 4> Corners(float x0, float y0, float x1, float y1) {
    return {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
}

// Packs the channels as 0xAARRGGBB, so (255, 128, 0) becomes FFFF8000. The casts come before the
// shifts because 255 << 24 does not fit a signed int. A value outside 0 to 255 would spill into
// other channels.
uint32_t Argb(int r, int g, int b, int a = 255) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

// Works channel by channel, since whole words mislead: 0x0100 and 0x00FF differ by 1, yet one
// channel is off by 255. The casts to int keep the difference signed for abs.
bool Close(uint32_t a, uint32_t b, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

class SoftwareRasterizerTest : public testing::HeadlessTest {
protected:
    // The pictures rely on this size: six strings of eight letters.
    static constexpr int kWidth = 8, kHeight = 6;

    void SetUp() override {
        HeadlessTest::SetUp();
        // 2 x 2 texels: red, green / black, yellow.
        quad4_ = MakeTexture(2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}, {255, 255, 0, 255}});
        white_ = MakeTexture(1, 1, {{255, 255, 255, 255}});
        halfRed_ = MakeTexture(1, 1, {{255, 0, 0, 128}});
        ASSERT_TRUE(quad4_ && white_ && halfRed_);
    }

    // Draws onto a blue frame and returns it.
    std::vector<uint32_t> Render(const DrawList& list) {
        std::vector<uint32_t> frame(kWidth * kHeight, Argb(0, 0, 255));
        rasterizer_.Draw(list, {frame.data(), kWidth, kHeight, kWidth});
        return frame;
    }

    std::shared_ptr<Texture> quad4_, white_, halfRed_;
    SoftwareRasterizer rasterizer_;
};

// What each letter of an expected picture stands for.
const std::map<char, uint32_t>& Legend() {
    // Built once and shared. Blended entries follow source * a + frame * (1 - a): red at alpha 128
    // of 255 over blue gives red 128 and blue 127, the 'h'.
    static const std::map<char, uint32_t> legend{
        {'.', Argb(0, 0, 255)},     {'R', Argb(255, 0, 0)},     {'G', Argb(0, 255, 0)},
        {'K', Argb(0, 0, 0)},       {'Y', Argb(255, 255, 0)},   {'T', Argb(255, 128, 0)},     // white tinted orange
        {'h', Argb(128, 0, 127)},   // half-transparent red texel over blue
        {'m', Argb(128, 128, 255)}, // half-transparent white over blue
        {'g', Argb(128, 128, 128)}, // half-transparent white over black
    };
    return legend;
}

// expected lists the rows from top to bottom. Each string needs at least kWidth letters, all of
// them in Legend, because the check indexes by column and at() throws on an unknown letter.
struct Case {
    const char* name;
    std::function<void(DrawList&)> build;
    std::array<const char*, 6> expected;
};

TEST_F(SoftwareRasterizerTest, DrawsEachKindOfPrimitivePixelForPixel) {
    const Texture* quad4 = quad4_.get();
    const Texture* white = white_.get();
    const Texture* halfRed = halfRed_.get();
    const Color halfWhite = Color::White().WithAlpha(0.5f);
    // An empty source rectangle stands for the whole texture. The picture for fractional corners
    // comes from truncating position and size separately: x 1.7 becomes 1 and width 2.5 becomes 2,
    // so columns 1 and 2 are painted. Truncating both edges instead would give 1 to 4, three
    // columns.
    const std::vector<Case> cases{
        {"opaque quad, one texel per pixel",
         [&](DrawList& l) { l.AddQuad(quad4, {}, Corners(2, 1, 4, 3), Color::White()); },
         {"........", "..RG....", "..KY....", "........", "........", "........"}},
        {"scaled twice, each texel a 2 x 2 block",
         [&](DrawList& l) { l.AddQuad(quad4, {}, Corners(0, 0, 4, 4), Color::White()); },
         {"RRGG....", "RRGG....", "KKYY....", "KKYY....", "........", "........"}},
        {"negative width mirrors the image",
         [&](DrawList& l) { l.AddQuad(quad4, {}, Corners(4, 0, 0, 4), Color::White()); },
         {"GGRR....", "GGRR....", "YYKK....", "YYKK....", "........", "........"}},
        {"negative height turns it upside down",
         [&](DrawList& l) { l.AddQuad(quad4, {}, Corners(0, 2, 2, 0), Color::White()); },
         {"KY......", "RG......", "........", "........", "........", "........"}},
        {"fractional corners truncate like SDL",
         [&](DrawList& l) { l.AddQuad(white, {}, Corners(1.7f, 0.9f, 4.2f, 2.5f), Color::Red()); },
         {".RR.....", "........", "........", "........", "........", "........"}},  // 0.9 + 1.6 -> row 0
        {"tinted texture",
         [&](DrawList& l) {
             l.AddQuad(white, {}, Corners(1, 1, 3, 2), Color::FromBytes(255, 128, 0));
         },
         {"........", ".TT.....", "........", "........", "........", "........"}},
        {"translucent texel blends over the frame",
         [&](DrawList& l) { l.AddQuad(halfRed, {}, Corners(0, 0, 8, 1), Color::White()); },
         {"hhhhhhhh", "........", "........", "........", "........", "........"}},
        {"solid and translucent rectangles",
         [&](DrawList& l) {
             l.AddRect({6, 4, 2, 2}, Color::Red());
             l.AddRect({0, 4, 2, 2}, halfWhite);
         },
         {"........", "........", "........", "........", "mm....RR", "mm....RR"}},
        {"clip rectangle cuts the quad",
         [&](DrawList& l) {
             l.PushClip({1, 1, 2, 2});
             l.AddQuad(quad4, {}, Corners(0, 0, 4, 4), Color::White());
             l.PopClip();
         },
         {"........", ".RG.....", ".KY.....", "........", "........", "........"}},
        {"partly off-screen keeps its texels in place",
         [&](DrawList& l) { l.AddQuad(quad4, {}, Corners(-2, -2, 2, 2), Color::White()); },
         {"YY......", "YY......", "........", "........", "........", "........"}},
        {"off-screen, zero-size, invisible and clipped-away draw nothing",
         [&](DrawList& l) {
             l.AddQuad(quad4, {}, Corners(10, 10, 14, 14), Color::White());
             l.AddQuad(quad4, {}, Corners(3, 3, 3, 5), Color::White());
             l.AddRect({2, 2, 0, 3}, Color::Red());
             l.AddRect({0, 0, 8, 6}, Color::Red().WithAlpha(0));
             l.PushClip({20, 0, 4, 4});  // outside the frame
             l.AddRect({0, 0, 8, 6}, Color::Red());
             l.PopClip();
             // An empty clip must shut everything out, unlike an empty source rectangle, which
             // selects the whole texture.
             l.PushClip({2, 2, 0, 0});  // empty
             l.AddRect({0, 0, 8, 6}, Color::Red());
             l.PopClip();
         },
         {"........", "........", "........", "........", "........", "........"}},
        {"turned square: top-left rule, no pixel on two triangles",
         [&](DrawList& l) {
             // Pixel centres fall exactly on the slanted edges here. In the top row (3.5, 0.5) is
             // on the left edge and is painted, while (4.5, 0.5) is on the right edge and is not,
             // which is why the picture sits to the left.
             l.AddQuad(white, {}, {Vec2{4, 0}, Vec2{7, 3}, Vec2{4, 6}, Vec2{1, 3}}, Color::Red());
         },
         {"...R....", "..RRR...", ".RRRRR..", ".RRRRR..", "..RRR...", "...R...."}},
        {"translucent triangle pair blends every pixel once",
         [&](DrawList& l) {
             const Rgba8 c = Rgba8::From(halfWhite);
             // Centres such as (3.5, 0.5) lie on the shared diagonal. Blending one twice would
             // lift its red from 128 to about 192, well past the tolerance.
             const DrawVertex v[4] = {{{0, 0}, c, {}}, {{4, 0}, c, {}}, {{4, 4}, c, {}}, {{0, 4}, c, {}}};
             const uint32_t idx[6] = {0, 1, 3, 1, 2, 3};  // split along the other diagonal
             l.AddGeometry(nullptr, v, idx);
         },
         {"mmmm....", "mmmm....", "mmmm....", "mmmm....", "........", "........"}},
        {"clear under an opaque backdrop",
         [&](DrawList& l) {
             l.AddClear(Color::Green());
             l.AddRect({0, 0, 8, 6}, Color::Red());
         },
         {"RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR"}},
        {"clear under a backdrop showing no texels",
         [&](DrawList& l) {
             l.AddClear(Color::Green());
             // The source is a tenth of a texel wide and shows nothing, though the corners span
             // the frame. Had the clear been left out because of this quad, the frame would stay
             // blue.
             l.AddQuad(quad4, {0, 0, 0.1f, 2}, Corners(0, 0, 8, 6), Color::White());
         },
         {"GGGGGGGG", "GGGGGGGG", "GGGGGGGG", "GGGGGGGG", "GGGGGGGG", "GGGGGGGG"}},
        {"clear under a backdrop that leaves a row or is translucent",
         [&](DrawList& l) {
             l.AddClear(Color::Black());
             // Row 5 stays uncovered and shows plain black, while rows 0 to 4 mix white and black
             // to 128; both need the clear to have happened.
             l.AddRect({0, 0, 8, 5}, halfWhite);
         },
         {"gggggggg", "gggggggg", "gggggggg", "gggggggg", "gggggggg", "KKKKKKKK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        c.build(list);
        const std::vector<uint32_t> frame = Render(list);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t want = Legend().at(c.expected[static_cast<size_t>(y)][x]);
                const uint32_t got = frame[static_cast<size_t>(y * kWidth + x)];
                // The mask drops alpha, so the pictures speak for colour only.
                EXPECT_TRUE(Close(got & 0xFFFFFF, want & 0xFFFFFF))
                    << "pixel (" << x << ", " << y << "): got " << Hex(got) << ", want " << Hex(want);
            }
    }
}

TEST_F(SoftwareRasterizerTest, VertexColoursBlendAcrossTheTriangles) {
    const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // Colours differ only from left to right, so both triangles must give the same gradient and
    // the diagonal between them must not show.
    const DrawVertex v[4] = {{{0, 0}, red, {}}, {{8, 0}, blue, {}}, {{8, 6}, blue, {}}, {{0, 6}, red, {}}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    DrawList list;
    list.AddGeometry(nullptr, v, idx);
    const std::vector<uint32_t> frame = Render(list);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float t = (static_cast<float>(x) + 0.5f) / kWidth;  // across, at the pixel centre
            // For x = 0, t is 0.0625, giving red 239 and blue 15; for x = 7 the two are swapped.
            // Truncation loses less than 1, which the tolerance covers.
            const uint32_t want = Argb(static_cast<int>(255 * (1 - t)), 0, static_cast<int>(255 * t));
            EXPECT_TRUE(Close(frame[static_cast<size_t>(y * kWidth + x)], want))
                << "pixel (" << x << ", " << y << "): got " << Hex(frame[static_cast<size_t>(y * kWidth + x)]);
        }
}

TEST_F(SoftwareRasterizerTest, BadOrHugeCoordinatesAreSkippedOrClamped) {
    DrawList list;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // NaN and infinity have no integer value, and converting them to int is undefined in C++, so
    // such quads need to be caught before that step.
    list.AddQuad(white_.get(), {}, Corners(nan, 0, 4, 4), Color::Red());
    list.AddQuad(white_.get(), {}, {Vec2{0, 0}, Vec2{inf, 1}, Vec2{3, inf}, Vec2{0, 2}}, Color::Red());
    // Drawn last, so row 0 has to be green from edge to edge; the lower edge at y = 2 keeps row 5
    // blue.
    list.AddQuad(white_.get(), {}, Corners(-1e7f, -1e7f, 1e7f, 2), Color::Green());  // far past the clamp
    const std::vector<uint32_t> frame = Render(list);
    for (int x = 0; x < kWidth; ++x) EXPECT_TRUE(Close(frame[static_cast<size_t>(x)], Argb(0, 255, 0)));
    EXPECT_TRUE(Close(frame[static_cast<size_t>(5 * kWidth)], Argb(0, 0, 255)));
}

// The same quads and triangles drawn by SDL's own software renderer and by the rasteriser
// agree to within two steps per channel.
TEST_F(SoftwareRasterizerTest, MatchesSdlSoftwareRenderer) {
    constexpr int w = 40, h = 30;
    // 5 x 3 texels of varied colour, some translucent.
    std::vector<std::array<uint8_t, 4>> texels;
    for (int i = 0; i < 15; ++i)
        texels.push_back({static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i * 13),
                          static_cast<uint8_t>((i * 71) % 256), static_cast<uint8_t>(i % 4 == 0 ? 90 : 255)});
    auto ours = MakeTexture(5, 3, texels);
    ASSERT_TRUE(ours);
    Pixels image(SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32));
    for (int i = 0; i < 15; ++i)
        std::memcpy(static_cast<uint8_t*>(image->pixels) + (i / 5) * image->pitch + (i % 5) * 4, texels[i].data(), 4);

    // ARGB8888 is a packed format with the layout Argb uses, so both frames compare as 32-bit
    // words. Declared before the renderer that draws into it, the surface is destroyed after it.
    Pixels sdlFrame(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    std::unique_ptr<SDL_Renderer, SdlRendererDeleter> sdl(SDL_CreateSoftwareRenderer(sdlFrame.get()));
    ASSERT_TRUE(sdl);
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> tex(SDL_CreateTextureFromSurface(sdl.get(), image.get()));
    ASSERT_TRUE(tex);
    // Textures blend by their own mode and untextured geometry by the renderer's draw mode, so
    // both have to be set.
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl.get(), 30, 60, 90, 255);
    SDL_RenderClear(sdl.get());

    DrawList list;
    // Must be the colour of SDL's clear above, or translucent pixels would mix with different
    // backgrounds.
    list.AddClear(Color::FromBytes(30, 60, 90));
    struct Blit {
        SDL_FRect dst;
        Rgba8 tint;
        bool flipX;
    };
    const Blit blits[] = {
        {{1, 1, 5, 3}, {255, 255, 255, 255}, false},       // one to one
        {{7.6f, 2.3f, 13.4f, 11.8f}, {255, 255, 255, 255}, false},  // stretched, fractional
        {{20, 1, 7, 5}, {200, 120, 40, 255}, false},        // tinted
        {{3, 12, 16, 9}, {255, 255, 255, 150}, true},       // faded and mirrored
        {{-4, 20, 12, 14}, {90, 255, 160, 200}, false},     // off the corner
        {{30, 10, 3, 2}, {255, 255, 255, 255}, false},      // shrunk
    };
    for (const Blit& b : blits) {
        // Colour and alpha mod stay set on the texture, so they are renewed for each blit.
        SDL_SetTextureColorMod(tex.get(), b.tint.r, b.tint.g, b.tint.b);
        SDL_SetTextureAlphaMod(tex.get(), b.tint.a);
        SDL_RenderCopyExF(sdl.get(), tex.get(), nullptr, &b.dst, 0, nullptr, b.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        const float x0 = b.dst.x, x1 = b.dst.x + b.dst.w, y0 = b.dst.y, y1 = b.dst.y + b.dst.h;
        list.AddQuad(ours.get(), {}, b.flipX ? Corners(x1, y0, x0, y1) : Corners(x0, y0, x1, y1),
                     Color::FromBytes(b.tint.r, b.tint.g, b.tint.b, b.tint.a));
    }
    // Plain triangles: coverage with whole-pixel corners and the fill rule.
    const SDL_Vertex triangles[] = {
        {{22.3f, 14.8f}, {250, 20, 20, 255}, {}}, {{37.9f, 17.2f}, {250, 20, 20, 255}, {}},
        {{26.5f, 28.6f}, {250, 20, 20, 255}, {}}, {{39, 2}, {20, 250, 90, 140}, {}},
        {{31, 12}, {20, 250, 90, 140}, {}},       {{35.5f, 24}, {20, 250, 90, 140}, {}},
    };
    // Without an index list SDL takes the vertices three at a time, which idx below spells out for
    // the draw list.
    SDL_RenderGeometry(sdl.get(), nullptr, triangles, 6, nullptr, 0);
    std::vector<DrawVertex> verts;
    for (const SDL_Vertex& v : triangles)
        verts.push_back({{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {}});
    const uint32_t idx[6] = {0, 1, 2, 3, 4, 5};
    list.AddGeometry(nullptr, verts, idx);
    // SDL may queue render commands, so sdlFrame is sure to hold the finished picture only after a
    // flush.
    SDL_RenderFlush(sdl.get());

    std::vector<uint32_t> frame(w * h, 0);
    rasterizer_.Draw(list, {frame.data(), w, h, w});
    // Counts all differing pixels, though only the first ten print a message, so a broken fill
    // does not flood the log with up to 1200. Alpha is compared here too.
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t theirs = 0;
            std::memcpy(&theirs, static_cast<uint8_t*>(sdlFrame->pixels) + y * sdlFrame->pitch + x * 4, 4);
            const uint32_t mine = frame[static_cast<size_t>(y * w + x)];
            if (!Close(mine, theirs) && ++mismatches <= 10)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): SDL " << Hex(theirs) << ", ours " << Hex(mine);
        }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace engine
