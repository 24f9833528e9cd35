#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/render/PixelBufferPool.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kPixelsPerMiB = kMiB / sizeof(uint32_t);

TEST(PixelBufferPoolTest, ReusesFreedPagesWithinItsCapAndKeepsNoSmallBlocks) {
    auto pool = PixelBufferPool::Make(10 * kMiB);
    const uint32_t* first = nullptr;
    {
        auto page = pool->Take(4 * kPixelsPerMiB);
        ASSERT_TRUE(page);
        page[4 * kPixelsPerMiB - 1] = 7;  // the whole block is there to write
        first = page.get();
    }
    EXPECT_EQ(pool->keptBytes(), 4 * kMiB);
    // A page of about the same size gets the same memory; one less than half its size does not.
    auto again = pool->Take(3 * kPixelsPerMiB);
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(pool->keptBytes(), 0u);
    again.reset();
    auto small = pool->Take(kPixelsPerMiB);
    EXPECT_NE(small.get(), first);
    small.reset();
    EXPECT_EQ(pool->keptBytes(), 5 * kMiB);

    // Kept and in-use blocks together stay within the cap: a second atlas is never held beside one open.
    auto big = pool->Take(8 * kPixelsPerMiB);  // 8 in use: of the 5 kept only what fits stays
    EXPECT_LE(pool->keptBytes() + 8 * kMiB, 10 * kMiB);
    auto other = pool->Take(4 * kPixelsPerMiB);
    big.reset();
    other.reset();
    EXPECT_LE(pool->keptBytes(), 10 * kMiB);

    // Blocks under a megabyte go straight back to the system.
    pool->Trim();
    pool->Take(1000).reset();
    EXPECT_EQ(pool->keptBytes(), 0u);
}

TEST(PixelBufferPoolTest, BlocksOutliveThePoolAndTravelBetweenThreads) {
    auto pool = PixelBufferPool::Make(64 * kMiB);
    auto survivor = pool->Take(2 * kPixelsPerMiB);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([pool] {
            for (int i = 0; i < 50; ++i) {
                auto block = pool->Take((1 + static_cast<size_t>(i % 3)) * kPixelsPerMiB);
                ASSERT_TRUE(block);
                block[0] = static_cast<uint32_t>(i);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_LE(pool->keptBytes(), 64 * kMiB);
    pool.reset();  // the block still held is freed by its holder, not returned to a pool that is gone
    survivor[0] = 1;
    survivor.reset();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A 1024 x 512 QOI page of one colour: 2 MiB decoded, a few bytes on disk.
void WriteBigPage(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes{'q', 'o', 'i', 'f', 0, 0, 4, 0, 0, 0, 2, 0, 4, 0, 0xFE, 40, 80, 120};
    for (int left = 1024 * 512 - 1; left > 0; left -= 62) bytes.push_back(static_cast<uint8_t>(0xC0 | (std::min(left, 62) - 1)));
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class PagePoolTest : public testing::HeadlessTest {};

// A freed page's memory waits for the next page, and leaves once a new screen has run a frame
// without taking it.
TEST_F(PagePoolTest, TheNextPageReusesTheMemoryUntilANewScreenHasStarted) {
    testing::TempDir dir;
    const auto file = (dir.path() / "page.qoi").string();
    WriteBigPage(file);
    PixelBufferPool& pool = *engine().renderer().pixelPool();
    auto page = Texture::Load(file);
    ASSERT_TRUE(page);
    const uint32_t* memory = page->pixels().data();
    EXPECT_EQ(page->pixels()[1024 * 512 - 1], 0xFF285078u);
    page.reset();
    EXPECT_EQ(pool.keptBytes(), 2u << 20);
    page = Texture::Load(file);
    EXPECT_EQ(page->pixels().data(), memory);
    page.reset();

    engine().scenes().RegisterBuilder("Empty", [](Scene&) {});
    engine().scenes().LoadScene("Empty");
    RunFrames(1);
    EXPECT_EQ(pool.keptBytes(), 0u);
}

}  // namespace
}  // namespace engine
