/*
 * Feeds SpriteAtlas::Load a JSON index plus PNG pages written into a folder of the test's own, and
 * checks the sprites, textures and logged errors that come out. SetUp saves one 64x32 page,
 * ui_0.png; each test then writes its own ui.json beside it through WriteIndex. Two kinds of
 * failure are kept apart: a bad page or sprite entry costs only what depends on it and still gives
 * an atlas, while an index that cannot be opened or has the wrong shape gives null.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class SpriteAtlasTest : public testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        folder_ = dataDir_.str();
        // SDL clears a new surface to zero, so this page is fully transparent; tests that use it
        // look at its size and not at its colours.
        std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> page(
            SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_EQ(IMG_SavePNG(page.get(), (folder_ + "/ui_0.png").c_str()), 0);
    }
    // Overwrites the same ui.json on each call, so a path from an earlier call reads the newest
    // text. The temporary stream is destroyed at the end of its statement, which flushes and
    // closes the file before Load opens it.
    std::string WriteIndex(const std::string& json) {
        const std::string path = folder_ + "/ui.json";
        std::ofstream(path) << json;
        return path;
    }
    std::string folder_;
};

TEST_F(SpriteAtlasTest, LoadsSpritesWithRectPivotAndScale) {
    // The two rects fill the page to its very edge: leaf ends at 32 + 32 = 64 and 8 + 24 = 32, so
    // touching the border must still count as inside.
    auto atlas = SpriteAtlas::Load(WriteIndex(R"({"pages":["ui_0.png"],"sprites":[
        {"name":"star","page":0,"x":0,"y":0,"w":32,"h":32,"pivotX":0.5,"pivotY":0,"ppu":64},
        {"name":"leaf","page":0,"x":32,"y":8,"w":32,"h":24,"borderL":4,"borderT":2}]})"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), 2u);
    // The index lists star first, so this expects names in sorted order, not in file order.
    EXPECT_EQ(atlas->names(), (std::vector<std::string>{"leaf", "star"}));
    auto star = atlas->GetSprite("star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->rect, (Rect{0, 0, 32, 32}));
    // An explicit pivotY of 0 must survive; it must not be taken for an absent field, which would
    // give 0.5.
    EXPECT_EQ(star->pivot, (Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(star->pixelsPerUnit, 64);
    EXPECT_EQ(star->texture->width(), 64);
    auto leaf = atlas->GetSprite("leaf");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->pivot, (Vec2{0.5f, 0.5f}));  // defaults
    EXPECT_FLOAT_EQ(leaf->pixelsPerUnit, 100);
    // Sides the index leaves out are 0; the left border comes first in SpriteBorder and the top
    // one last.
    EXPECT_EQ(leaf->border, (SpriteBorder{4, 0, 0, 2}));
    EXPECT_EQ(star->texture, leaf->texture) << "sprites of one page share its texture";
    EXPECT_TRUE(log_.Messages(LogType::Error).empty());
}

// Pages decode side by side, largest first: each still lands at its own number, and a bad
// page between good ones drops only its own sprites.
TEST_F(SpriteAtlasTest, PagesDecodedTogetherKeepTheirPlaces) {
    // Largest first means decoding in the order 1, 3, 2, 0, so pages stored in the order they were
    // decoded would fail the width check below.
    const int sides[] = {8, 200, 40, 120};
    std::string pages;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> page(
            SDL_CreateRGBSurfaceWithFormat(0, sides[i], sides[i], 32, SDL_PIXELFORMAT_RGBA32));
        // The red channel marks the page number: 0, 60, 120 and 180, all within one byte.
        SDL_FillRect(page.get(), nullptr, SDL_MapRGBA(page->format, static_cast<Uint8>(60 * i), 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(page.get(), (folder_ + "/" + name).c_str()), 0);
        pages += "\"" + name + "\",";
    }
    std::ofstream(folder_ + "/broken.png") << "not an image";
    // Each name was added with a trailing comma, so the list needs one more entry to be valid
    // JSON; broken.png closes it as page 4, the page s4 refers to.
    auto atlas = SpriteAtlas::Load(WriteIndex(R"({"pages":[)" + pages + R"("broken.png"],"sprites":[
        {"name":"s0","page":0,"w":4,"h":4},{"name":"s1","page":1,"w":4,"h":4},{"name":"s2","page":2,"w":4,"h":4},
        {"name":"s3","page":3,"w":4,"h":4},{"name":"s4","page":4,"w":4,"h":4}]})"));
    ASSERT_TRUE(atlas);
    for (int i = 0; i < 4; ++i) {
        auto sprite = atlas->GetSprite("s" + std::to_string(i));
        ASSERT_TRUE(sprite) << i;
        EXPECT_EQ(sprite->texture->width(), sides[i]);
        // Pixels are ARGB with alpha on top, so page 2 reads 0xFF780000, 120 being 0x78.
        EXPECT_EQ(sprite->texture->pixels()[0], 0xFF000000u | static_cast<uint32_t>(60 * i) << 16) << i;
    }
    EXPECT_FALSE(atlas->Contains("s4"));
    EXPECT_TRUE(log_.Contains("page \"broken.png\" is missing or unreadable", LogType::Error));
}

TEST_F(SpriteAtlasTest, BadEntriesAreLoggedAndSkipped) {
    // The numeric rows aim at conversions that would hide the mistake: 4294967296 is 2^32 and
    // would wrap to page 0 in 32 bits, 0.5 would truncate to page 0, and 1e300 and -1e39 do not
    // fit an int or a float. The off-page rect ends at 60 + 8 = 68 on a page 64 wide.
    struct Case {
        const char* what;
        const char* json;
        const char* logged;
        // Entries that must survive: the duplicate case lists two sprites under one name and keeps
        // one.
        size_t sprites;
    } cases[] = {
        {"missing page", R"({"pages":["ui_0.png","gone.png"],"sprites":[
            {"name":"a","page":0,"w":8,"h":8},{"name":"b","page":1,"w":8,"h":8}]})",
         "\"gone.png\" is missing", 1},
        {"page out of range", R"({"pages":["ui_0.png"],"sprites":[{"name":"a","page":3,"w":8,"h":8}]})",
         "names page 3", 0},
        {"rect off the page", R"({"pages":["ui_0.png"],"sprites":[{"name":"a","x":60,"w":8,"h":8}]})",
         "outside its page", 0},
        {"page outside the folder", R"({"pages":["../ui_0.png"],"sprites":[{"name":"a","w":8,"h":8}]})",
         "bad page entry", 0},
        {"nameless sprite", R"({"pages":["ui_0.png"],"sprites":[{"w":8,"h":8}]})", "without a name", 0},
        {"duplicate", R"({"pages":["ui_0.png"],"sprites":[{"name":"a","w":8,"h":8},{"name":"a","w":4,"h":4}]})",
         "listed twice", 1},
        {"page beyond any int", R"({"pages":["ui_0.png"],"sprites":[{"name":"a","page":4294967296,"w":8,"h":8}]})",
         "names page 4294967296 of 1", 0},
        {"page too large to convert", R"({"pages":["ui_0.png"],"sprites":[{"name":"a","page":1e300,"w":8,"h":8}]})",
         "names page 1e+300 of 1", 0},
        {"fractional page", R"({"pages":["ui_0.png"],"sprites":[{"name":"a","page":0.5,"w":8,"h":8}]})",
         "names page 0.5 of 1", 0},
        {"size too large to convert", R"({"pages":["ui_0.png"],"sprites":[{"name":"a","w":1e300,"h":8}]})",
         "not finite or beyond", 0},
        {"pivot too large to convert", R"({"pages":["ui_0.png"],"sprites":[{"name":"a","w":8,"h":8,"pivotX":-1e39}]})",
         "not finite or beyond", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Some cases expect the same text, so a message left from the case before could pass for
        // this one.
        log_.Clear();
        auto atlas = SpriteAtlas::Load(WriteIndex(c.json));
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->spriteCount(), c.sprites);
        EXPECT_TRUE(log_.Contains(c.logged, LogType::Error));
    }
}

TEST_F(SpriteAtlasTest, BadEntriesAreQuotedByAShortExcerptHoweverDeepTheyNest) {
    // Deep enough that printing the whole entry recursively would overflow the stack.
    constexpr size_t kDepth = 200000;
    // The brackets balance, so the index is valid JSON and loading gets as far as judging the
    // entries themselves.
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    auto atlas = SpriteAtlas::Load(WriteIndex(R"({"pages":[)" + deep + R"(],"sprites":[{"nested":)" + deep + "}]}"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), 0u);
    const auto errors = log_.Messages(LogType::Error);
    // One error for the page and one for the sprite, in that order; the checks below index into
    // them.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("bad page entry [[[["), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("without a name: {\"nested\":[[[["), std::string::npos) << errors[1];
    for (const auto& e : errors) {
        EXPECT_LT(e.size(), 200u) << e;
        EXPECT_EQ(e.substr(e.size() - 3), "...");
    }
}

TEST_F(SpriteAtlasTest, UnknownSpriteOrUnreadableIndexGivesNull) {
    auto atlas = SpriteAtlas::Load(WriteIndex(R"({"pages":[],"sprites":[]})"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("nope"), nullptr);
    EXPECT_TRUE(log_.Contains("no sprite \"nope\"", LogType::Error));
    EXPECT_EQ(SpriteAtlas::Load(folder_ + "/absent.json"), nullptr);
    EXPECT_TRUE(log_.Contains("cannot open", LogType::Error));
    // Malformed text, a root that is not an object, and pages that is not an array are all refused
    // under the same message.
    for (const char* broken : {"{not json", "[]", R"({"pages":"ui_0.png","sprites":[]})"}) {
        log_.Clear();
        EXPECT_EQ(SpriteAtlas::Load(WriteIndex(broken)), nullptr) << broken;
        EXPECT_TRUE(log_.Contains("not valid JSON", LogType::Error)) << broken;
    }
}

}  // namespace
}  // namespace engine
