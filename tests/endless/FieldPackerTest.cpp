#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "endless/FieldGrid.h"
#include "endless/FieldPacker.h"
#include "engine/core/Random.h"

namespace qm {
namespace {

// The field's authored margins and slot limits, as the game uses them.
PackingRules GameRules() {
    PackingRules r;
    r.padBottom = 2;
    r.padLeft = 2;
    r.paddingRight = 2;
    r.paddingTop = 2;
    r.xMin = 8;
    r.xMax = 40;
    r.yMin = 8;
    r.yMax = 40;
    r.fixFirstLine = 0.06f;
    return r;
}

// Pictures as the bake makes them: the longer side 56..150 pixels (100 per world unit), the
// other 40..100% of it, numbered by non-decreasing width, with a 4-pixel margin; one set per
// seed.
std::vector<Footprint> PictureSet(uint64_t seed, int count = 72) {
    engine::Random random(seed);
    std::vector<Footprint> set;
    for (int i = 0; i < count; ++i) {
        const int side = 56 + static_cast<int>(random.Index(95));
        const int other = side * (40 + static_cast<int>(random.Index(61))) / 100;
        const bool wide = random.Index(2) == 0;
        const int w = wide ? side : other, h = wide ? other : side;
        set.push_back({(w + 4 + 3) / 4, (h + 4 + 3) / 4});
    }
    std::stable_sort(set.begin(), set.end(), [](const Footprint& a, const Footprint& b) { return a.cellsW < b.cellsW; });
    return set;
}

std::vector<Placement> PackAll(const PackingRules& rules, const std::vector<Footprint>& set, FieldGrid& grid,
                               uint64_t seed) {
    engine::Random random(seed);
    std::vector<Placement> out;
    FieldPacker::Pack(rules, set, grid, random, [&](const Placement& p) { out.push_back(p); });
    return out;
}

struct Screen {
    const char* name;
    int width, height;  // pixels, 100 to a world unit
};

constexpr Screen kScreens[] = {
    {"phone 1080x2400", 1080, 2400}, {"phone 1080x1920", 1080, 1920}, {"small 720x1280", 720, 1280},
    {"tablet 1536x2048", 1536, 2048}, {"landscape 2048x1536", 2048, 1536}, {"tall 1170x2532", 1170, 2532},
    {"narrow 300x2400", 300, 2400},   {"tiny 160x160", 160, 160},          {"odd 1001x1777", 1001, 1777},
};

// Every picture keeps to its own cells, inside the scanned area, within the slot limits, and
// only the bottom row is shifted down, by no more than the authored amount.
TEST(FieldPackerTest, PackingKeepsItsRulesOnEveryScreenShapeAndSeed) {
    const PackingRules rules = GameRules();
    for (const Screen& screen : kScreens) {
        for (uint64_t seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(std::string(screen.name) + " seed " + std::to_string(seed));
            const std::vector<Footprint> set = PictureSet(seed * 7919);
            FieldGrid grid(screen.width / 4, screen.height / 4);
            const std::vector<Placement> placed = PackAll(rules, set, grid, seed);
            std::vector<int> owner(static_cast<size_t>(grid.width() * grid.height()), -1);
            int covered = 0;
            for (size_t i = 0; i < placed.size(); ++i) {
                const Placement& p = placed[i];
                ASSERT_LT(p.picture, set.size());
                const Footprint f = set[p.picture];
                EXPECT_GE(p.column, rules.padLeft);
                EXPECT_GE(p.row, rules.padBottom);
                // The last cell of a picture lies before the far edge less its limit.
                EXPECT_LT(static_cast<float>(p.column + f.cellsW - 1), grid.width() - 1 - rules.paddingRight);
                EXPECT_LT(static_cast<float>(p.row + f.cellsH - 1), grid.height() - 1 - rules.paddingTop);
                EXPECT_LE(static_cast<float>(f.cellsW), std::ceil(rules.xMax));
                EXPECT_LE(static_cast<float>(f.cellsH), std::ceil(rules.yMax));
                if (p.row == rules.padBottom) {
                    EXPECT_GE(p.offset, 0.f);
                    EXPECT_LE(p.offset, rules.fixFirstLine);
                } else {
                    EXPECT_EQ(p.offset, 0.f);
                }
                for (int c = p.column; c < p.column + f.cellsW; ++c)
                    for (int r = p.row; r < p.row + f.cellsH; ++r) {
                        int& o = owner[static_cast<size_t>(r * grid.width() + c)];
                        ASSERT_EQ(o, -1) << "picture " << i << " overlaps picture " << o << " at " << c << "," << r;
                        o = static_cast<int>(i);
                        ++covered;
                        EXPECT_FALSE(grid.IsFree(c, r));
                    }
            }
            EXPECT_EQ(grid.FreeCount(), grid.width() * grid.height() - covered);
            // A screen with room for the widest picture is mostly filled, to near its top.
            if (screen.width >= 720 && screen.height >= 720) {
                const double area = (grid.width() - 2.0 * rules.padLeft) * (grid.height() - 2.0 * rules.padBottom);
                EXPECT_GT(covered / area, 0.6) << placed.size() << " pictures";
                int top = 0;
                for (const Placement& p : placed) top = std::max(top, p.row + set[p.picture].cellsH);
                EXPECT_GT(top, grid.height() - rules.padBottom - 2 * static_cast<int>(rules.yMax));
            }
        }
    }
}

struct RunCase {
    const char* name;
    int width;
    std::vector<int> taken;  // columns taken in row 0
    int column;
    float cap, limit;
    FreeRun expected;
};

// A run that ends at a taken cell leaves a gap of one; one that reaches its cap or the edge may
// be filled completely; no cap, no run.
TEST(FieldPackerTest, FreeRunsEndAtTakenCellsCapsAndEdges) {
    const RunCase cases[] = {
        {"ends at a taken cell", 30, {10}, 0, 40, 0, {10, 9}},
        {"reaches its cap", 30, {}, 0, 10, 0, {10, 10}},
        {"cap between whole cells", 30, {}, 0, 9.5f, 0, {10, 10}},
        {"reaches the edge", 30, {}, 20, 40, 0, {9, 9}},
        {"edge less the right limit", 30, {}, 20, 40, 2, {7, 7}},
        {"taken next door", 30, {1}, 0, 40, 0, {1, 0}},
        {"no cap", 30, {}, 0, 0, 0, {0, 0}},
        {"negative cap", 30, {}, 0, -3, 0, {0, 0}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        FieldGrid grid(c.width, 1);
        for (int t : c.taken) grid.Take(t, 0, 1, 1);
        const FreeRun run = FieldPacker::RunRight(grid, c.column, 0, c.cap, c.limit);
        EXPECT_EQ(run.run, c.expected.run);
        EXPECT_EQ(run.fit, c.expected.fit);
        FieldGrid column(1, c.width);
        for (int t : c.taken) column.Take(0, t, 1, 1);
        const FreeRun up = FieldPacker::RunUp(column, 0, c.column, c.cap, c.limit);
        EXPECT_EQ(up.run, c.expected.run);
        EXPECT_EQ(up.fit, c.expected.fit);
    }
}

struct PackCase {
    const char* name;
    PackingRules rules;
    std::vector<Footprint> set;
    size_t expectedCount;
};

PackingRules With(float xMin, float xMax, float yMin, float yMax) {
    PackingRules r;
    r.xMin = xMin;
    r.xMax = xMax;
    r.yMin = yMin;
    r.yMax = yMax;
    return r;
}

TEST(FieldPackerTest, SlotLimitsDecideWhatIsPlaced) {
    const std::vector<Footprint> tens{{10, 10}};
    const PackCase cases[] = {
        // A 40-cell row holds four pictures of 10 when each slot may take 10 cells (cap).
        {"slots capped at the picture's width", With(0, 10, 0, 10), tens, 4 * 4},
        {"no width allowed", With(0, 0, 0, 10), tens, 0},
        {"no height allowed", With(0, 10, 0, -1), tens, 0},
        {"free run shorter than the smallest slot", With(50, 60, 0, 10), tens, 0},
        {"picture wider than any slot", With(0, 9, 0, 10), tens, 0},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        FieldGrid grid(41, 41);
        engine::Random random(5);
        size_t count = 0;
        FieldPacker::Pack(c.rules, c.set, grid, random, [&](const Placement&) { ++count; });
        EXPECT_EQ(count, c.expectedCount);
    }
}

// A row in which nothing fits does not end the packing: the rows above it still fill.
TEST(FieldPackerTest, ARowWhereNothingFitsIsFollowedByTheRowAbove) {
    FieldGrid grid(40, 100);
    // Row 0 is free only in gaps too narrow for the picture.
    for (int c = 0; c < 40; c += 4) grid.Take(c, 0, 1, 1);
    engine::Random random(1);
    std::vector<Placement> placed;
    FieldPacker::Pack(With(0, 40, 0, 40), {{5, 5}}, grid, random, [&](const Placement& p) { placed.push_back(p); });
    ASSERT_FALSE(placed.empty());
    for (const Placement& p : placed) EXPECT_GE(p.row, 1);
    EXPECT_EQ(placed.front().row, 1);
    // Rows of five cells from row 1 up to the top.
    EXPECT_EQ(placed.back().row, 91);
}

TEST(FieldPackerTest, OnlyPicturesNotWiderThanTheFirstTooWideOneAreOffered) {
    // Numbered by width; a short wide picture after a tall one that does not fit is still
    // offered, one after the first picture too wide never is.
    const std::vector<Footprint> set{{4, 30}, {6, 4}, {12, 4}, {8, 4}};
    FieldGrid grid(12, 12);
    engine::Random random(3);
    std::vector<size_t> seen;
    FieldPacker::Pack(With(0, 10, 0, 10), set, grid, random, [&](const Placement& p) { seen.push_back(p.picture); });
    ASSERT_FALSE(seen.empty());
    for (size_t picture : seen) EXPECT_EQ(picture, 1u);
}

uint64_t Hash(const std::vector<Placement>& placed) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (const Placement& p : placed) {
        mix(p.picture);
        mix(static_cast<uint64_t>(p.column));
        mix(static_cast<uint64_t>(p.row));
        mix(static_cast<uint64_t>(std::lround(p.offset * 1e6f)));
    }
    return h;
}

// The same seed packs the same field with every compiler and standard library: the generator
// and the packing use no library distribution, so the layout is pinned here.
TEST(FieldPackerTest, TheSameSeedPacksTheSameFieldOnEveryMachine) {
    const std::vector<Footprint> set = PictureSet(42);
    auto pack = [&](uint64_t seed) {
        FieldGrid grid(270, 600);
        return PackAll(GameRules(), set, grid, seed);
    };
    const std::vector<Placement> a = pack(2024);
    EXPECT_EQ(Hash(a), Hash(pack(2024)));
    EXPECT_NE(Hash(a), Hash(pack(2025)));
    EXPECT_EQ(a.size(), 301u);
    EXPECT_EQ(Hash(a), 14119796886780392193ull);
}

}  // namespace
}  // namespace qm
