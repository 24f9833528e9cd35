/*
 * Pictures painted pixel by pixel are encoded as QOI and checked from two sides: SDL_image decodes
 * the saved file for a pixel comparison, and the raw bytes are held against a header, an end
 * marker and sizes worked out by hand. Using a separate decoder matters, because a mistake shared
 * by a matching encoder and decoder would cancel out. The last test checks that the size reader
 * gives an empty result for input that is not a complete QOI file.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/bake/Canvas.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/PngWriter.h"
#include "tools/bake/QoiWriter.h"

namespace bake {
namespace {
namespace fs = std::filesystem;
using engine::testing::TempDir;

using Paint = std::function<void(int x, int y, uint8_t* rgba)>;

// Calls paint in row order, left to right. The noise pictures depend on that order, since their
// lambdas draw from a running generator. Rows are found through the surface's pitch, which may be
// larger than w * 4.
Canvas Painted(int w, int h, const Paint& paint) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            paint(x, y, static_cast<uint8_t*>(c.surface()->pixels) + y * c.surface()->pitch + x * 4);
    return c;
}

// Keeps the low eight bits of each value, so painters may run past 255: the steep gradient's x *
// 37 is 259 at x = 7 and is stored as 3.
void Set(uint8_t* p, int r, int g, int b, int a) {
    p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b),
    p[3] = static_cast<uint8_t>(a);
}

// The first pixel that differs after decoding, or "" when all match.
std::string FirstDifference(const Canvas& expected, SDL_Surface* decoded) {
    // A failed load becomes text here, before the null pointer could reach a Canvas.
    if (!decoded) return std::string("IMG_Load failed: ") + IMG_GetError();
    // The local canvas takes over the decoded surface, so the early returns below need no cleanup
    // of their own.
    Canvas got{SurfacePtr(decoded)};
    if (got.width() != expected.width() || got.height() != expected.height())
        return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height());
    // Rows are compared one at a time over width * 4 bytes, which leaves out padding at the row
    // ends. The pixel search runs just for a row that is known to differ.
    for (int y = 0; y < got.height(); ++y)
        if (std::memcmp(got.Row(y), expected.Row(y), static_cast<size_t>(got.width()) * 4) != 0)
            for (int x = 0; x < got.width(); ++x) {
                Color a = expected.Get(x, y), b = got.Get(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
    return "";
}

TEST(QoiWriterTest, RoundTripsThroughImgLoadPixelForPixel) {
    // The seed is fixed, so a failure comes back on the next run. Both noise cases share this
    // generator by reference, so adding a case that draws from it changes the pictures of the
    // cases after it.
    std::mt19937 rng(7);
    struct Case {
        const char* name;
        int w, h;
        Paint paint;
    };
    // The sizes and patterns steer the encoder into different ops. In the solid case the clear
    // pixel is at offset 135 of 390, which leaves a run of 135 pixels before it and one of 254
    // after it.
    const Case cases[] = {
        {"smooth gradient", 97, 41, [](int x, int y, uint8_t* p) { Set(p, x * 2, y * 5, 255 - x - y, 255); }},
        {"steep gradient", 64, 8, [](int x, int y, uint8_t* p) { Set(p, x * 37, x * 30 + y, x * 41, 255); }},
        {"noise", 53, 37, [&](int, int, uint8_t* p) { Set(p, rng() & 255, rng() & 255, rng() & 255, 255); }},
        {"noisy alpha", 31, 29, [&](int, int, uint8_t* p) { Set(p, rng() & 255, rng() & 3, 40, rng() & 255); }},
        {"transparent sprite on clear", 40, 40,
         [](int x, int y, uint8_t* p) {
             // A disc of radius about 12: 12 * 12 = 144 is inside, 13 * 13 = 169 is not.
             bool in = (x - 20) * (x - 20) + (y - 20) * (y - 20) < 150;
             // Inside, the colour stays the same while alpha falls by one per column, from 247 at
             // x = 8 to 223 at x = 32. That tests alpha changes without a colour change.
             Set(p, in ? 200 : 0, in ? 90 : 0, in ? 30 : 0, in ? 255 - x : 0);
         }},
        {"single pixel", 1, 1, [](int, int, uint8_t* p) { Set(p, 12, 34, 56, 78); }},
        {"single pixel equal to the start", 1, 1, [](int, int, uint8_t* p) { Set(p, 0, 0, 0, 255); }},
        {"width of one", 1, 300, [](int, int y, uint8_t* p) { Set(p, y % 7 * 30, y / 3, 0, y < 150 ? 255 : 128); }},
        // Runs longer than one op holds, across row ends, ending on the last pixel.
        {"solid with runs", 130, 3, [](int x, int y, uint8_t* p) { Set(p, 10, 20, 30, x == 5 && y == 1 ? 0 : 255); }},
        {"few colours (index)", 45, 11,
         [](int x, int y, uint8_t* p) {
             static const int kColours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {9, 9, 200, 100}, {250, 250, 250, 255}};
             // Row 0 picks colours 0, 3, 2, 1 and then starts again, so neighbours differ and no
             // run can form, yet each colour was seen four pixels earlier.
             const int* c = kColours[(x * 7 + y * 3) % 4];
             Set(p, c[0], c[1], c[2], c[3]);
         }},
        // Channel steps across 0 and 255, which the format's byte arithmetic wraps.
        {"wrapping deltas", 20, 4, [](int x, int y, uint8_t* p) { Set(p, x % 2 ? 255 : 0, x % 2 ? 0 : 255, (x * 10 + y) % 3 ? 254 : 1, 255); }},
    };
    TempDir dir;
    for (const Case& tc : cases) {
        Canvas image = Painted(tc.w, tc.h, tc.paint);
        // One file name serves every case; each save replaces the picture of the case before.
        fs::path file = dir.path() / "page.qoi";
        QoiWriter::Save(image, file);
        EXPECT_EQ(FirstDifference(image, IMG_Load(file.c_str())), "") << tc.name;
        auto size = QoiWriter::ReadSize(file);
        // Must be an ASSERT, as the next lines dereference the optional.
        ASSERT_TRUE(size) << tc.name;
        EXPECT_EQ(size->width, tc.w) << tc.name;
        EXPECT_EQ(size->height, tc.h) << tc.name;
    }
}

TEST(QoiWriterTest, WritesHeaderAndEndMarkerAndPacksRunsAndSmallSteps) {
    // 65536 equal pixels. 62 * 1057 = 65534 leaves one repeat over, so 1058 run bytes are needed,
    // and the whole file is 14 + 4 + 1058 + 8 = 1084 bytes.
    Canvas solid(256, 256, Color{40, 80, 120, 255});
    auto bytes = QoiWriter::Encode(solid);
    // The magic, then width and height as big-endian 32-bit numbers (0, 0, 1, 0 is 256), four
    // channels and colour space 0.
    const std::vector<uint8_t> header = {'q', 'o', 'i', 'f', 0, 0, 1, 0, 0, 0, 1, 0, 4, 0};
    // Stops the test before the iterator arithmetic below could leave a buffer that is too short.
    ASSERT_GT(bytes.size(), header.size() + 8);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    const std::vector<uint8_t> end = {0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_TRUE(std::equal(end.begin(), end.end(), bytes.end() - 8));
    // One RGB op, then 65535 repeats in runs of at most 62.
    EXPECT_EQ(bytes.size(), header.size() + 4 + (65535 + 61) / 62 + end.size());

    // A gentle gradient uses the one- and two-byte ops, well under a raw pixel's four bytes.
    Canvas ramp = Painted(512, 64, [](int x, int y, uint8_t* p) { Set(p, x / 2, x / 3 + y, x / 4, 255); });
    // The limit is 65536 bytes for 32768 pixels, header and end marker included; raw pixels would
    // take 131072.
    EXPECT_LT(QoiWriter::Encode(ramp).size(), 512u * 64u * 2u);
    // Encoding the same canvas twice must give the same bytes, so no state may carry over between
    // calls.
    EXPECT_EQ(QoiWriter::Encode(ramp), QoiWriter::Encode(ramp));
}

TEST(QoiWriterTest, ReadSizeRejectsOtherFiles) {
    TempDir dir;
    Canvas image(3, 2, Color{1, 2, 3, 255});
    PngWriter::Save(image, dir.path() / "page.png");
    auto qoi = QoiWriter::Encode(image);
    // Ten bytes hold the magic and the width but end inside the height, so checking the magic
    // alone would not be enough to refuse this file.
    FileUtil::WriteAtomically(dir.path() / "short.qoi", std::vector<uint8_t>(qoi.begin(), qoi.begin() + 10));
    EXPECT_FALSE(QoiWriter::ReadSize(dir.path() / "page.png"));
    EXPECT_FALSE(QoiWriter::ReadSize(dir.path() / "short.qoi"));
    // A file that does not exist gives an empty result too; an exception here would fail the test.
    EXPECT_FALSE(QoiWriter::ReadSize(dir.path() / "missing.qoi"));
}

}  // namespace
}  // namespace bake
