/*
 * Checks how a draw list gathers quads and triangles into commands, and how colours are parsed and
 * converted. Neighbouring quads that share texture and clip go into one command; a change of clip
 * starts another. Clips form a stack in which each push is cut to the one beneath it, so an inner
 * clip can only shrink what is visible.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

TEST(DrawList, BatchesRunsAndNestsClipsByIntersection) {
    DrawList list;
    list.AddRect({0, 0, 10, 10}, Color::Red());
    list.AddRect({10, 0, 10, 10}, Color::Red());
    list.PushClip({0, 0, 50, 50});
    // Cut to the outer clip this leaves x 25 to 50 and y 0 to 20, hence {25, 0, 25, 20} below.
    list.PushClip({25, -10, 50, 30});
    list.AddRect({0, 0, 100, 100}, Color::White());
    list.PopClip();
    list.AddRect({0, 0, 100, 100}, Color::White());
    list.PopClip();
    list.PopClip();  // unbalanced pops are harmless
    ASSERT_EQ(list.commands().size(), 3u);
    // Two quads of six indices each.
    EXPECT_EQ(list.commands()[0].indexCount, 12u) << "same texture, no clip: one run";
    EXPECT_TRUE(list.commands()[1].clipped);
    EXPECT_EQ(list.commands()[1].clip, (Rect{25, 0, 25, 20}));
    EXPECT_EQ(list.commands()[2].clip, (Rect{0, 0, 50, 50}));
    EXPECT_EQ(list.quadCount(), 4u);
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.hasClip());
}

TEST(DrawList, DropsWhatAnEmptyClipHidesAndTrianglesPointingNowhere) {
    DrawList list;
    list.PushClip({0, 0, 10, 10});
    // The two clips do not overlap, so the rectangle below is dropped without leaving an empty
    // command.
    list.PushClip({20, 20, 5, 5});
    list.AddRect({0, 0, 100, 100}, Color::White());
    list.PopClip();
    list.PopClip();
    EXPECT_TRUE(list.empty());
    const DrawVertex v[3] = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{0, 1}, {}, {}}};
    // Index 7 is out of range for three vertices, and the last two indices make no full triangle;
    // only 0, 1, 2 survive.
    const uint32_t idx[] = {0, 1, 2, 0, 1, 7, 2, 1};  // a bad triangle and a stray index
    list.AddGeometry(nullptr, v, idx);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].indexCount, 3u);
}

TEST(Color, ParsesHexAndConverts) {
    EXPECT_EQ(Color::FromHex("#FF8000"), Color::FromBytes(255, 128, 0));
    // The "#" is optional, lower case is accepted, and a fourth pair is alpha: 0x80 = 128.
    EXPECT_EQ(Color::FromHex("00ff0080"), Color::FromBytes(0, 255, 0, 128));
    for (const char* bad : {"", "#12345", "#GG0000", "#1234567"}) EXPECT_FALSE(Color::FromHex(bad)) << bad;
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // 0.25 * 255 = 63.75, rounded to 64. Below, 2 is clamped to 1 and gives 255.
    EXPECT_EQ(Color::White().WithAlpha(0.25f).a8(), 64);
    EXPECT_EQ((Color{2, -1, 0.5f, 1}.r8()), 255);
}

}  // namespace
}  // namespace engine
