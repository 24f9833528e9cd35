/*
 * Checks which pixel runs of a tile row stay visible once covers have been recorded. Each case
 * resets a map to a target size, adds covers with their ordinals, then asks what a drawer of a
 * given ordinal still sees. Describe turns the answer into text such as "0-16 40-100", so a table
 * row can state it as a string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/CoverMap.h"

namespace engine {
namespace {

std::string Describe(const CoverMap& map, int tileRow, int x0, int x1, uint32_t ordinal) {
    std::vector<CoverMap::Run> runs(static_cast<size_t>(map.MaxRuns()));
    // VisibleRuns fills a raw array and returns how many entries it wrote, so the buffer is sized
    // by MaxRuns beforehand. No runs give an empty string.
    const int n = map.VisibleRuns(tileRow, x0, x1, ordinal, runs.data());
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? " " : "") + std::to_string(runs[static_cast<size_t>(i)].x0) + "-" +
               std::to_string(runs[static_cast<size_t>(i)].x1);
    return out;
}

// A 1085 x 37 target: 136 tiles a row (more than one 64-tile word, the last one 5 pixels wide)
// and 5 rows of tiles (the last one 5 rows tall).
TEST(CoverMapTest, OnlyWholeTilesOfLaterCoverersHide) {
    struct Cover {
        int x0, y0, x1, y1;
        uint32_t ordinal;
    };
    // tileRow counts tiles of 8 pixels, while x0 and x1 are pixels with x1 exclusive.
    struct Query {
        const char* name;
        std::vector<Cover> covers;
        int tileRow, x0, x1;
        uint32_t ordinal;
        const char* runs;
    };
    // Covers shrink inwards to tile edges: 17 to 47 hides only 24 to 40. The cover from 500 to 520
    // hides tiles 63 and 64, on both sides of the word boundary at pixel 512.
    const Query queries[] = {
        {"nothing covered", {}, 0, 0, 1085, 1, "0-1085"},
        {"a cover of whole tiles", {{16, 0, 40, 8, 5}}, 0, 0, 100, 1, "0-16 40-100"},
        {"the coverer itself and later ones see it", {{16, 0, 40, 8, 5}}, 0, 0, 100, 5, "0-100"},
        {"tiles only partly inside stay visible", {{17, 0, 47, 8, 5}}, 0, 0, 100, 1, "0-24 40-100"},
        {"a cover one row short of the tile", {{16, 0, 40, 7, 5}}, 0, 0, 100, 1, "0-100"},
        {"the ragged last column and row end at the edge", {{1070, 30, 1085, 37, 5}}, 4, 1000, 1085, 1, "1000-1072"},
        {"a cover past the target is clipped to it", {{-50, -50, 5000, 5000, 5}}, 4, 0, 1085, 4, ""},
        {"runs across the 64-tile word", {{500, 0, 520, 8, 3}, {8, 0, 16, 8, 4}}, 0, 0, 1085, 2,
         "0-8 16-504 520-1085"},
        {"a later cover overrides an earlier one", {{0, 0, 64, 8, 3}, {0, 0, 32, 8, 9}}, 0, 0, 64, 5, "32-64"},
        {"a query starting inside a visible tile", {{0, 0, 8, 8, 3}, {24, 0, 32, 8, 3}}, 0, 3, 29, 1, "8-24"},
        {"every other tile hidden", {{8, 8, 16, 16, 3}, {24, 8, 32, 16, 3}, {40, 8, 48, 16, 3}}, 1, 2, 50, 1,
         "2-8 16-24 32-40 48-50"},
        {"a row with no covers among covered rows", {{0, 0, 1085, 8, 3}, {0, 16, 1085, 24, 3}}, 1, 0, 1085, 1,
         "0-1085"},
        {"an empty query", {{0, 0, 1085, 37, 3}}, 0, 40, 40, 1, ""},
    };
    for (const Query& q : queries) {
        CoverMap map;
        map.Reset(1085, 37);
        for (const Cover& c : q.covers) map.Cover(c.x0, c.y0, c.x1, c.y1, c.ordinal);
        EXPECT_EQ(Describe(map, q.tileRow, q.x0, q.x1, q.ordinal), q.runs) << q.name;
    }
}

TEST(CoverMapTest, ResetUncoversEverything) {
    CoverMap map;
    map.Reset(64, 64);
    map.Cover(0, 0, 64, 64, 7);
    // Only a strictly later ordinal hides: the cover at 7 hides something from 6 but nothing from
    // 7.
    EXPECT_TRUE(map.HidesAnyOf(6));
    EXPECT_FALSE(map.HidesAnyOf(7));
    map.Reset(64, 64);
    EXPECT_FALSE(map.HidesAnyOf(1));
    EXPECT_EQ(Describe(map, 3, 0, 64, 1), "0-64");
}

}  // namespace
}  // namespace engine
