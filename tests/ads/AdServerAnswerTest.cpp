/*
 * Feeds good and bad server data to the answer parser, the creative path check and the PNG
 * decoder. They are plain calls that need no engine or network. The parser and decoder give either
 * a result or an error text, and their tables pair each bad input with a piece of the expected
 * text, so a refusal for another reason fails too. PngBytes makes real images, which the decoder
 * tests use whole, altered or cut short.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "sdk/AdPictureDecoder.h"
#include "sdk/AdServerAnswer.h"

namespace qm::testing {
namespace {

using sdk::AdFormat;

// The two literals join into one JSON object. "extra" is a key the parser does not need and must
// pass over. Its object sits as deep as "reward" does; one level more is refused in the cases
// below.
constexpr const char* kRewarded =
    R"({"id":"ad-1","creative":"creatives/a.png","duration_s":12.5,"value_micros":4200,"currency":"EUR",)"
    R"("precision":3,"reward":{"type":"coins","amount":5},"extra":{"ignored":true}})";

TEST(AdServerAnswerTest, AGoodAnswerIsReadWhole) {
    auto p = sdk::ParseAdServerAnswer(kRewarded, AdFormat::Rewarded);
    // An ASSERT, because the lines after it dereference the answer.
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.answer->id, "ad-1");
    EXPECT_EQ(p.answer->creative, "creatives/a.png");
    EXPECT_DOUBLE_EQ(p.answer->durationSeconds, 12.5);
    EXPECT_EQ(p.answer->valueMicros, 4200);
    EXPECT_EQ(p.answer->currency, "EUR");
    EXPECT_EQ(p.answer->precision, 3);
    ASSERT_TRUE(p.answer->reward);
    EXPECT_EQ(p.answer->reward->type, "coins");
    EXPECT_EQ(p.answer->reward->amount, 5);
    // The reward belongs to the rewarded kinds only.
    auto interstitial = sdk::ParseAdServerAnswer(kRewarded, AdFormat::Interstitial);
    ASSERT_TRUE(interstitial.ok()) << interstitial.error;
    EXPECT_FALSE(interstitial.answer->reward);
}

TEST(AdServerAnswerTest, AnythingButThatObjectIsRefusedSayingWhy) {
    // Has no braces and no "precision", so each case can add its own ending. Closed as it is, it
    // gives the case of the missing field.
    const std::string base = R"("id":"a","creative":"c.png","duration_s":1,"value_micros":1,"currency":"USD")";
    struct Case {
        std::string body;
        AdFormat format;
        const char* why;
    };
    // Some bodies stop after their bad field: the one with id 7 also lacks "duration_s", yet the
    // error must name "id". 18446744073709551615 is the largest unsigned 64-bit number and would
    // turn into -1 if forced into a signed one, so it must be refused as out of range. The last
    // body is valid but for its length: the padding alone is 71680 bytes, against a limit of
    // 65536.
    const Case cases[] = {
        {"", AdFormat::Banner, "the answer is"},
        {"[1,2]", AdFormat::Banner, "not a JSON object"},
        {"{" + base + "}", AdFormat::Banner, "\"precision\" is missing"},
        {"{" + base + R"(,"precision":4})", AdFormat::Banner, "\"precision\" is out of range"},
        {"{" + base + R"(,"precision":1.5})", AdFormat::Banner, "\"precision\" is not an integer"},
        {"{" + base + R"(,"precision":1})", AdFormat::Rewarded, "\"reward\" is missing"},
        {"{" + base + R"(,"precision":1,"reward":[]})", AdFormat::RewardedInterstitial, "\"reward\" is not an object"},
        {"{" + base + R"(,"precision":1,"reward":{"type":"x","amount":-1}})", AdFormat::Rewarded, "reward \"amount\""},
        {"{" + base + R"(,"precision":1,"reward":{"type":"x","amount":{"a":1}}})", AdFormat::Rewarded, "nested deeper"},
        {R"({"id":7,"creative":"c.png"})", AdFormat::Banner, "\"id\" is not a string"},
        {R"({"id":"","creative":"c.png"})", AdFormat::Banner, "\"id\" is empty"},
        {R"({"id":"a","creative":"../c.png"})", AdFormat::Banner, "not a path below the server"},
        {R"({"id":"a","creative":"c.png","duration_s":"5"})", AdFormat::Banner, "\"duration_s\" is not a number"},
        {R"({"id":"a","creative":"c.png","duration_s":1e300})", AdFormat::Banner, "\"duration_s\" is out of range"},
        {R"({"id":"a","creative":"c.png","duration_s":-1})", AdFormat::Banner, "\"duration_s\" is out of range"},
        {R"({"id":"a","creative":"c.png","duration_s":1,"value_micros":18446744073709551615})", AdFormat::Banner,
         "\"value_micros\" is out of range"},
        {R"({"id":"a","creative":"c.png","duration_s":1,"value_micros":-5})", AdFormat::Banner,
         "\"value_micros\" is out of range"},
        {"{" + base + R"(,"precision":1,"pad":")" + std::string(70 * 1024, 'x') + "\"}", AdFormat::Banner,
         "over 64 KiB"},
    };
    for (const auto& c : cases) {
        // Cut to 120 characters so that a failure in the padded case does not print 70 KiB.
        SCOPED_TRACE(c.body.substr(0, 120));
        auto p = sdk::ParseAdServerAnswer(c.body, c.format);
        EXPECT_FALSE(p.ok());
        EXPECT_NE(p.error.find(c.why), std::string::npos) << p.error;
    }
}

TEST(AdServerAnswerTest, CreativePathsStayBelowTheServer) {
    // Dots count only when they make up a whole segment: "..a" and "b..c" are ordinary names,
    // while ".." and "." are refused below.
    for (const char* good : {"a.png", "Ads/House/story_1_phone.png", "x-1/y_2/z~3.png", "..a/b..c"})
        EXPECT_TRUE(sdk::IsSafeCreativePath(good)) << good;
    for (const char* bad : {"", "..", "a/../b", "./a", "a/./b", "/etc/passwd", "a//b", "a/", "http://evil/a.png",
                            "//evil.example/a.png", "%2e%2e/a", "a\\..\\b", "a?b", "a#b", "user@host/a", "a b",
                            "a\nb", "C:/x"})
        EXPECT_FALSE(sdk::IsSafeCreativePath(bad)) << bad;
    // Every character is allowed here, so the length alone is the reason.
    EXPECT_FALSE(sdk::IsSafeCreativePath(std::string(2000, 'a')));
}

std::string PngBytes(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 128));
    // The memory stream cannot grow, so the encoded image must fit into these 64 KiB.
    std::string bytes(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    IMG_SavePNG_RW(s, rw, 0);
    // The stream position after saving is the encoded length. It has to be read before the close,
    // and the 0 passed to the save call keeps the stream open for that.
    bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}

TEST(AdPictureDecoderTest, DecodesStraightRgbaAndRefusesWhatIsNotASensiblePng) {
    auto good = sdk::AdPictureDecoder::DecodePng(PngBytes(3, 2));
    ASSERT_TRUE(good.picture) << good.error;
    EXPECT_EQ(good.picture->width, 3);
    EXPECT_EQ(good.picture->height, 2);
    // 3 x 2 pixels of 4 bytes each. Colours multiplied by the alpha of 128 would come out near 5
    // and 15 instead of 10 and 30.
    ASSERT_EQ(good.picture->rgba.size(), 24u);
    EXPECT_EQ(good.picture->rgba[0], 10);
    EXPECT_EQ(good.picture->rgba[2], 30);
    EXPECT_EQ(good.picture->rgba[3], 128);

    // A PNG keeps its width in bytes 16 to 19, highest byte first: 0x000186A0 is 65536 + 34464 =
    // 100000. The header's checksum stays as it was, and the error must still name the size.
    std::string huge = PngBytes(1, 1);
    // Claims 100000 x 1 pixels in its header: refused before decoding.
    huge[16] = 0, huge[17] = 1, huge[18] = static_cast<char>(0x86), huge[19] = static_cast<char>(0xA0);
    std::string cut = PngBytes(40, 40);
    // The width and height at the front survive the cut, so the size passes and the missing data
    // is what fails.
    cut.resize(cut.size() / 2);
    struct Case {
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"", "not a PNG"},
        {"GIF89a and more bytes than a header needs......", "not a PNG"},
        {huge, "100000x1 pixels"},
        {cut, "damaged"},
    };
    for (const auto& c : cases) {
        // With a limit of 4096 the width of 100000 is too large, while 40 x 40 is not.
        auto d = sdk::AdPictureDecoder::DecodePng(c.bytes, 4096);
        EXPECT_FALSE(d.picture);
        EXPECT_NE(d.error.find(c.why), std::string::npos) << d.error;
    }
    // An intact 8 x 8 image is refused under a limit of 4, so the caller's limit is what counts.
    EXPECT_FALSE(sdk::AdPictureDecoder::DecodePng(PngBytes(8, 8), 4).picture);
}

}  // namespace
}  // namespace qm::testing
