/*
 * Checks rectangle packing by its results rather than by exact layouts. Item lists go through
 * AtlasPacker::Pack, and ExpectValidPacking then compares the returned places and pages with the
 * same list, using Overlap for each pair. Further tests pin how many pages a uniform set takes and
 * which sizes are refused with BakeError.
 */
#include <gtest/gtest.h>

#include "tools/bake/AtlasPacker.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/Rng.h"

namespace bake {
namespace {

// Edges are half-open, so items that only touch do not overlap: with a at x 0 and width 10, b at x
// 10 fails b.x < a.x + sa.width.
bool Overlap(const PackPlace& a, const PackItem& sa, const PackPlace& b, const PackItem& sb) {
    return a.page == b.page && a.x < b.x + sb.width && b.x < a.x + sa.width && a.y < b.y + sb.height &&
           b.y < a.y + sa.height;
}

// Places are matched to items by index, so the size check must come first. A failed ASSERT leaves
// this helper only, not the calling test.
void ExpectValidPacking(const std::vector<PackItem>& items, const PackResult& r, int maxPage) {
    ASSERT_EQ(r.places.size(), items.size());
    for (auto& page : r.pages) {
        EXPECT_LE(page.width, maxPage);
        EXPECT_LE(page.height, maxPage);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const PackPlace& p = r.places[i];
        ASSERT_LT(p.page, static_cast<int>(r.pages.size()));
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + items[i].width, r.pages[static_cast<size_t>(p.page)].width) << i;
        EXPECT_LE(p.y + items[i].height, r.pages[static_cast<size_t>(p.page)].height) << i;
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(Overlap(p, items[i], r.places[j], items[j])) << i << " and " << j;
    }
}

TEST(AtlasPackerTest, NeverOverlapsAndKeepsEveryPageWithinTheLimit) {
    struct Case {
        const char* name;
        int maxPage, count, minSide, maxSide;
    };
    const Case cases[] = {
        {"many small sprites", 256, 300, 4, 40},
        {"pictures and sprites", 4096, 60, 100, 2200},
        {"items as big as a page", 512, 5, 512, 512},
        {"mixed", 1024, 120, 1, 700},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Seeding with the item count gives a case the same sizes on each run.
        Rng rng(static_cast<uint64_t>(tc.count));
        std::vector<PackItem> items;
        for (int i = 0; i < tc.count; ++i) items.push_back({rng.Int(tc.minSide, tc.maxSide), rng.Int(tc.minSide, tc.maxSide)});
        AtlasPacker packer(tc.maxPage);
        PackResult r = packer.Pack(items);
        ExpectValidPacking(items, r, tc.maxPage);
        PackResult again = packer.Pack(items);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(again.places[i].page, r.places[i].page);
            EXPECT_EQ(again.places[i].x, r.places[i].x);
        }
    }
}

TEST(AtlasPackerTest, FillsPagesBeforeOpeningNewOnes) {
    std::vector<PackItem> items(16, PackItem{60, 60});
    // Two cells take 124 of 128 px and a third would need 186, so 16 items need 16 / 4 = 4 pages.
    PackResult r = AtlasPacker(128, 2).Pack(items);  // 62 px cells: four per page
    EXPECT_EQ(r.pages.size(), 4u);
}

TEST(AtlasPackerTest, RefusesASpriteLargerThanAPage) {
    AtlasPacker packer(4096);
    EXPECT_THROW(packer.Pack({{100, 100}, {4097, 10}}), BakeError);
    EXPECT_THROW(packer.Pack({{0, 10}}), BakeError);
}

}  // namespace
}  // namespace bake
