/*
 * Checks the engine's QOI decoder, which yields premultiplied pixels directly, against SDL_image's
 * decoder followed by the texture's own conversion. The helpers write QOI streams byte by byte,
 * both valid random ones and deliberately broken ones. Valid streams go down both roads and must
 * agree in size, opacity and pixels; broken ones must be refused with a fitting message. The
 * generators use fixed seeds, so a failing stream comes back on the next run. The last test does
 * the same comparison on baked pages, if there are any.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/QoiDecoder.h"
#include "engine/render/Texture.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Surface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// QOI stores its sizes high byte first whatever the host: 1024 becomes 0, 0, 4, 0.
void PutBigEndian(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Writes the 14-byte header without checking the values, so that tests can build invalid ones.
Bytes Header(uint32_t w, uint32_t h, uint8_t channels = 4, uint8_t colorspace = 0) {
    Bytes out{'q', 'o', 'i', 'f'};
    PutBigEndian(out, w);
    PutBigEndian(out, h);
    out.push_back(channels);
    out.push_back(colorspace);
    return out;
}

void EndMarker(Bytes& out) {
    out.insert(out.end(), 7, 0);
    out.push_back(1);
}

// A valid stream of w x h pixels made of random chunks of every kind, runs that overshoot the
// last pixel and fetches from index slots never filled included. Alphas favour 0 and 255,
// which the conversion treats apart.
Bytes RandomQoi(uint32_t w, uint32_t h, uint8_t channels, std::mt19937& rng) {
    Bytes out = Header(w, h, channels);
    auto byte = [&rng] { return static_cast<uint8_t>(rng()); };
    // A quarter of the picks give 0, a quarter 255, and the rest a random byte.
    auto alpha = [&] {
        const uint32_t pick = rng() % 4;
        return pick == 0 ? uint8_t{0} : pick == 1 ? uint8_t{255} : byte();
    };
    // 64 bits, as w * h may exceed 32.
    uint64_t produced = 0;
    while (produced < uint64_t{w} * h) {
        switch (rng() % 6) {
        case 0: out.insert(out.end(), {0xFE, byte(), byte(), byte()}); break;
        // Values in braces are evaluated from left to right, so the random bytes come in a fixed
        // order and a seed always gives the same stream.
        case 1: out.insert(out.end(), {0xFF, byte(), byte(), byte(), alpha()}); break;
        case 2: out.push_back(static_cast<uint8_t>(rng() % 64)); break;                    // index
        case 3: out.push_back(static_cast<uint8_t>(0x40 | (rng() % 64))); break;           // diff
        case 4: out.insert(out.end(), {static_cast<uint8_t>(0x80 | (rng() % 64)), byte()}); break;  // luma
        default: {
            // The chunk stores the length minus one. A value of 5 gives 0xC5 and six pixels: five
            // added here and one after the switch. 62 and 63 must not occur, since 0xFE and 0xFF
            // mark the full colour chunks.
            const uint32_t run = rng() % 62;  // 1..62 pixels
            out.push_back(static_cast<uint8_t>(0xC0 | run));
            produced += run;
            break;
        }
        }
        ++produced;
    }
    EndMarker(out);
    return out;
}

// Today's road for an image: SDL2_image's decode, then the texture's conversion.
std::shared_ptr<Texture> ThroughSdlImage(const Bytes& bytes) {
    // The final 1 makes SDL_image close the stream, also on failure. The stream reads the bytes in
    // place, so they must live until the decode is done.
    Surface s(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    if (!s) return nullptr;
    return Texture::FromSurface(s.get());
}

void ExpectSamePixels(const PremultipliedImage& mine, const Texture& theirs) {
    ASSERT_EQ(mine.width, theirs.width());
    ASSERT_EQ(mine.height, theirs.height());
    EXPECT_EQ(mine.opaque, theirs.opaque());
    const size_t n = static_cast<size_t>(mine.width) * static_cast<size_t>(mine.height);
    // The loop below indexes both images up to n, so the sizes have to match first. It stops at
    // the first difference to report one position instead of thousands.
    ASSERT_EQ(theirs.pixels().size(), n);
    size_t firstDifference = n;
    for (size_t i = 0; i < n && firstDifference == n; ++i)
        if (mine.pixels[i] != theirs.pixels()[i]) firstDifference = i;
    EXPECT_EQ(firstDifference, n) << "first differing pixel " << firstDifference;
}

class QoiDecoderTest : public testing::HeadlessTest {};

TEST_F(QoiDecoderTest, DecodesEveryChunkKindAsSdlImageAndTheTextureConversionDo) {
    struct Shape {
        uint32_t w, h;
        uint8_t channels;
    };
    const Shape shapes[] = {{1, 1, 4}, {7, 5, 4}, {64, 3, 3}, {123, 77, 4}};
    std::mt19937 rng(7);
    for (const Shape& s : shapes) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " round " + std::to_string(round));
            const Bytes bytes = RandomQoi(s.w, s.h, s.channels, rng);
            std::string error;
            auto mine = DecodeQoiPremultiplied(bytes, error);
            ASSERT_TRUE(mine) << error;
            auto theirs = ThroughSdlImage(bytes);
            ASSERT_TRUE(theirs) << IMG_GetError();
            ExpectSamePixels(*mine, *theirs);
        }
    }
    // All opaque, and a lone transparent pixel among opaque ones.
    for (const uint8_t lastAlpha : {uint8_t{255}, uint8_t{0}}) {
        Bytes bytes = Header(3, 1);
        // 0xFE gives the first pixel, 0xC0 repeats it once, and 0xFF gives the third with its own
        // alpha. One transparent pixel is enough to make the image not opaque.
        bytes.insert(bytes.end(), {0xFE, 10, 20, 30, 0xC0, 0xFF, 1, 2, 3, lastAlpha});
        EndMarker(bytes);
        std::string error;
        auto mine = DecodeQoiPremultiplied(bytes, error);
        ASSERT_TRUE(mine) << error;
        EXPECT_EQ(mine->opaque, lastAlpha == 255);
        ExpectSamePixels(*mine, *ThroughSdlImage(bytes));
    }
}

TEST_F(QoiDecoderTest, RefusesBadHeadersAndDataThatEndsEarly) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // Appends the end marker, so in the cut-off cases bytes do follow. The decoder must not take
    // them for the missing colour or difference: 0xFF, 1, 2 lacks two bytes although eight more
    // are there.
    auto withData = [](const Bytes& head, const Bytes& data) {
        Bytes out(head.size() + data.size());
        std::copy(head.begin(), head.end(), out.begin());
        std::copy(data.begin(), data.end(), out.begin() + static_cast<ptrdiff_t>(head.size()));
        EndMarker(out);
        return out;
    };
    // One byte yields at most 62 pixels, so 60000 x 60000 cannot come from a handful. In the next
    // case the width times the height would wrap to 1 in 32 bits and look like a tiny image. 0xC1
    // is a run of two, hence "2 of 4".
    const Case cases[] = {
        {"empty", {}, "not a QOI image"},
        {"another format", withData({0x89, 'P', 'N', 'G', 0, 0, 0, 1, 0, 0, 0, 1, 4, 0}, {0xC0}), "not a QOI image"},
        {"no width", withData(Header(0, 4), {0xC0}), "bad QOI header"},
        {"five channels", withData(Header(1, 1, 5), {0xC0}), "bad QOI header"},
        {"unknown colour space", withData(Header(1, 1, 4, 2), {0xC0}), "bad QOI header"},
        {"more pixels than the bytes could hold", withData(Header(60000, 60000), {0xC0}), "too large"},
        {"past the largest image", withData(Header(0xFFFFFFFF, 0xFFFFFFFF), Bytes(1 << 16, 0xFD)), "too large"},
        {"runs short of the last pixel", withData(Header(4, 1), {0xC1}), "ends after 2 of 4 pixels"},
        {"colour cut off", withData(Header(1, 1), {0xFF, 1, 2}), "ends inside a colour"},
        {"difference cut off", withData(Header(2, 1), {0xC0, 0x80}), "ends inside a difference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DecodeQoiPremultiplied(c.bytes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Every cut of a good stream is refused, reading only the bytes it was given.
    std::mt19937 rng(3);
    const Bytes good = RandomQoi(9, 4, 4, rng);
    // Stops one byte short of the full stream, so even a missing last byte of the end marker
    // counts as an error. Each cut is copied to a vector of its own size.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const Bytes part(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
        std::string error;
        EXPECT_FALSE(DecodeQoiPremultiplied(part, error)) << "cut at " << cut;
    }
}

TEST_F(QoiDecoderTest, TextureLoadLogsATruncatedPageAndGivesNothing) {
    std::mt19937 rng(5);
    Bytes bytes = RandomQoi(16, 16, 4, rng);
    // Half the stream keeps the header intact, so the failure comes from the pixel data.
    bytes.resize(bytes.size() / 2);
    testing::TempDir dir;
    const fs::path file = fs::path(dir.path()) / "page.qoi";
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    testing::LogCapture log;
    EXPECT_EQ(Texture::Load(file.string()), nullptr);
    EXPECT_TRUE(log.Contains("page.qoi\": QOI data ends", LogType::Error));
}

// Every page the bake made, loaded as a stage loads it and the old way: the same bytes.
TEST_F(QoiDecoderTest, EveryBakedPageLoadsToTheSamePixelsAsBefore) {
    const char* build = std::getenv("QM_BUILD_DIR");
    // Without the variable the path stays empty, no pages are found and the test is skipped rather
    // than failed.
    const fs::path assets = build ? fs::path(build) / "bin" / "assets" : fs::path();
    std::vector<fs::path> pages;
    std::error_code ec;
    // The error code forms report a missing or unreadable folder without throwing, which leads to
    // the same skip.
    if (!assets.empty() && fs::is_directory(assets, ec))
        for (const auto& entry : fs::recursive_directory_iterator(assets, ec))
            if (entry.path().extension() == ".qoi") pages.push_back(entry.path());
    if (pages.empty()) GTEST_SKIP() << "no baked pages under " << assets << " (build quillmoor_assets)";
    for (const fs::path& page : pages) {
        SCOPED_TRACE(page.string());
        auto loaded = Texture::Load(page.string());
        ASSERT_TRUE(loaded);
        Surface s(IMG_Load(page.string().c_str()));
        ASSERT_TRUE(s) << IMG_GetError();
        auto before = Texture::FromSurface(s.get());
        ASSERT_TRUE(before);
        ASSERT_EQ(loaded->width(), before->width());
        ASSERT_EQ(loaded->height(), before->height());
        EXPECT_EQ(loaded->opaque(), before->opaque());
        // memcmp takes its length from the loaded page alone, so equal sizes must be settled
        // first.
        ASSERT_EQ(loaded->pixels().size(), before->pixels().size());
        EXPECT_EQ(std::memcmp(loaded->pixels().data(), before->pixels().data(), loaded->pixels().size_bytes()), 0);
    }
}

}  // namespace
}  // namespace engine
