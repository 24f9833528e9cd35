/*
 * These tests cover the ad source that serves house ads from a local folder, together with the
 * index it reads and the factory that chooses between it and the HTTP source. HouseAdsFolder
 * supplies a small picture set in which the size tells the pictures apart, and LoadAndWait turns
 * the asynchronous load into an outcome plus the thread that delivered it. From there the tests
 * check the seeded choice, the picture picked for a screen, the latency, destruction during a load
 * and damaged data.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/storage/Files.h"
#include "sdk/AdSourceFactory.h"
#include "sdk/HouseAdIndex.h"
#include "sdk/HouseAdSource.h"
#include "sdk/HttpAdSource.h"
#include "tests/ads/AdSourceWait.h"
#include "tests/ads/HouseAdsFolder.h"

namespace qm::testing {
namespace {

using sdk::AdFormat;
using Kind = sdk::AdLoadOutcome::Kind;

// What a run of loads came to: "no fill" or the picture each filled load showed.
std::vector<std::string> LoadRun(const HouseAdsFolder& folder, uint64_t seed, double fill, int loads) {
    // The options go by position: folder, fill rate, latency in seconds, seed, then optionally
    // screen width and height. A new source per run starts its random sequence afresh, which is
    // what makes two runs comparable.
    sdk::HouseAdSource source({folder.path(), fill, 0, seed});
    std::vector<std::string> seen;
    for (int i = 0; i < loads; ++i) {
        auto load = LoadAndWait(source, AdFormat::Interstitial);
        EXPECT_TRUE(load.answered);
        if (load.outcome.kind == Kind::NoFill) {
            seen.push_back("no fill");
        } else {
            EXPECT_EQ(load.outcome.kind, Kind::Filled) << load.outcome.message;
            // A failed load has no creative to dereference. The run ends early, and the shorter
            // list comes on top of the failure already recorded.
            if (!load.outcome.creative) return seen;
            const auto& p = *load.outcome.creative->picture;
            seen.push_back(HouseAdsFolder::Which(p.width, p.height));
        }
    }
    return seen;
}

// The same seed must repeat the whole run, fills and pictures alike, while another seed must give
// a different one.
TEST(HouseAdSourceTest, FillAndChoiceFollowTheSeedAndTheFillRate) {
    HouseAdsFolder folder;
    auto first = LoadRun(folder, 7, 0.5, 24);
    EXPECT_EQ(LoadRun(folder, 7, 0.5, 24), first);
    EXPECT_NE(LoadRun(folder, 8, 0.5, 24), first);
    auto fills = std::count_if(first.begin(), first.end(), [](const std::string& s) { return s != "no fill"; });
    // At a rate of 0.5 about 12 of 24 loads should fill. The bounds accept 5 to 19, and the fixed
    // seed keeps the number the same from run to run.
    EXPECT_GT(fills, 4);
    EXPECT_LT(fills, 20);
    // Both promoted pictures turn up.
    EXPECT_NE(std::find(first.begin(), first.end(), "story_1 phone"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "endless phone"), first.end());
    // The two ends of the range are exact: at 0 all ten loads go unfilled, at 1 none does.
    for (double rate : {0.0, 1.0}) {
        auto all = LoadRun(folder, 3, rate, 10);
        auto noFill = std::count(all.begin(), all.end(), "no fill");
        EXPECT_EQ(noFill, rate == 0 ? 10 : 0) << rate;
    }
}

TEST(HouseAdSourceTest, EachKindGetsItsPictureSizeAndTerms) {
    HouseAdsFolder folder;
    struct Case {
        AdFormat format;
        // Selects the full-screen variant by shape: 1080x2400 and 1440x3200 are both 9:20 and get
        // "tall", while 1536x2048 is 3:4 and gets "tablet". The banner row shows that a banner
        // ignores it.
        int screenWidth, screenHeight;
        const char* variant;  // the size shown, whatever it promotes
        bool rewarded;
    };
    const Case cases[] = {
        {AdFormat::Interstitial, 1080, 1920, "phone", false},
        {AdFormat::Rewarded, 1080, 2400, "tall", true},
        {AdFormat::RewardedInterstitial, 1536, 2048, "tablet", true},
        {AdFormat::AppOpen, 1440, 3200, "tall", false},
        {AdFormat::Banner, 1536, 2048, "banner", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(sdk::AdFormatName(c.format));
        // A fill rate of 1 and no latency, so a row can fail only over what it was served.
        sdk::HouseAdSource source({folder.path(), 1, 0, 1, c.screenWidth, c.screenHeight});
        auto load = LoadAndWait(source, c.format);
        ASSERT_EQ(load.outcome.kind, Kind::Filled) << load.outcome.message;
        const auto& creative = *load.outcome.creative;
        ASSERT_TRUE(creative.picture);
        auto which = HouseAdsFolder::Which(creative.picture->width, creative.picture->height);
        // Looks for the variant inside the name, because the seed decides whether story_1 or
        // endless is promoted.
        EXPECT_NE(which.find(c.variant), std::string::npos) << which;
        // The picture arrives decoded, with four bytes per pixel: 9x16 makes 576 bytes.
        EXPECT_EQ(creative.picture->rgba.size(), size_t(creative.picture->width * creative.picture->height * 4));
        EXPECT_EQ(creative.reward.has_value(), c.rewarded);
        if (c.rewarded) {
            EXPECT_GT(creative.durationSeconds, 0);
            EXPECT_GT(creative.reward->amount, 0);
        }
        EXPECT_GT(creative.valueMicros, 0);
        EXPECT_EQ(creative.currency, "USD");
        EXPECT_FALSE(creative.id.empty());
        // The callback runs on another thread than the caller's, so code that uses a source has to
        // hand the outcome over itself.
        EXPECT_NE(load.thread, std::this_thread::get_id());
    }
}

TEST(HouseAdSourceTest, AnswersNoSoonerThanTheLatencyAndNeverAfterItHasGone) {
    HouseAdsFolder folder;
    {
        sdk::HouseAdSource source({folder.path(), 1, 0.25, 1});
        auto start = std::chrono::steady_clock::now();
        auto load = LoadAndWait(source, AdFormat::Rewarded);
        EXPECT_EQ(load.outcome.kind, Kind::Filled);
        // Only a lower bound: 0.25 s of latency means at least 250 ms, and a busy machine may take
        // longer. The clock starts before the load for the same reason.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    }
    // Declared outside the block so that it outlives the source whose callback refers to it.
    std::atomic<int> answers{0};
    {
        sdk::HouseAdSource source({folder.path(), 1, 30, 1});
        // The source is destroyed right after this call, with the 30 s latency still ahead. The
        // destructor has to abandon the load without calling back.
        source.Load(AdFormat::Rewarded, "u", [&](sdk::AdLoadOutcome) { ++answers; });
    }  // gone long before its 30 s
    EXPECT_EQ(answers.load(), 0);
}

TEST(HouseAdSourceTest, MissingOrDamagedHouseAdsFailTheLoadWithAMessage) {
    // A folder without an index: the load itself reports the problem, not the constructor.
    engine::testing::TempDir empty;
    sdk::HouseAdSource none({empty.str(), 1, 0, 1});
    auto load = LoadAndWait(none, AdFormat::Interstitial);
    EXPECT_EQ(load.outcome.kind, Kind::Failed);
    EXPECT_NE(load.outcome.message.find("house-ad index"), std::string::npos) << load.outcome.message;

    HouseAdsFolder folder;
    // The index stays valid and only these two files are spoiled, so the failure has to come from
    // decoding. Both are needed, because the seed may pick either promotion.
    for (const char* file : {"story_1_phone.png", "endless_phone.png"})
        ASSERT_TRUE(engine::Files::WriteFileAtomic(folder.path() + "/Ads/House/" + file, "not a picture"));
    sdk::HouseAdSource damaged({folder.path(), 1, 0, 1});
    load = LoadAndWait(damaged, AdFormat::Interstitial);
    EXPECT_EQ(load.outcome.kind, Kind::Failed);
    EXPECT_NE(load.outcome.message.find("not a PNG"), std::string::npos) << load.outcome.message;
    // Other pictures still serve.
    EXPECT_EQ(LoadAndWait(damaged, AdFormat::Banner).outcome.kind, Kind::Filled);
}

TEST(HouseAdSourceTest, TheFactoryPicksTheServerOnlyWhenAUrlIsGiven) {
    // Default options leave the server URL empty, which selects the house ads.
    sdk::AdSourceOptions options;
    EXPECT_NE(dynamic_cast<sdk::HouseAdSource*>(sdk::MakeAdSource(options).get()), nullptr);
    // No load is made, so nothing has to listen at this address.
    options.serverUrl = "http://127.0.0.1:9";
    EXPECT_NE(dynamic_cast<sdk::HttpAdSource*>(sdk::MakeAdSource(options).get()), nullptr);
}

TEST(HouseAdIndexTest, TheNearestAspectWinsAndBrokenIndexesAreRefused) {
    sdk::HouseAdIndex index;
    std::string error;
    ASSERT_TRUE(sdk::HouseAdIndex::Parse(
        R"({"fullscreen":[{"file":"a.png","promotes":"s","width":1080,"height":1920},
                          {"file":"b.png","promotes":"s","width":1080,"height":2340},
                          {"file":"c.png","promotes":"s","width":1536,"height":2048}],
            "banner":[]})",
        index, error))
        << error;
    EXPECT_EQ(index.NearestFullscreen("s", 720, 1280)->file, "a.png");
    // The shape decides, not the pixel count: 1080/2400 is 0.45, closest to b.png with 0.46, ahead
    // of a.png with 0.56 and c.png with 0.75.
    EXPECT_EQ(index.NearestFullscreen("s", 1080, 2400)->file, "b.png");
    EXPECT_EQ(index.NearestFullscreen("s", 2048, 2732)->file, "c.png");
    // An unknown promotion yields null rather than the nearest picture of another one, so callers
    // have to check before they dereference.
    EXPECT_EQ(index.NearestFullscreen("other", 1080, 1920), nullptr);
    // In order: not an object, no banner list, a path that climbs out of the folder, a zero width
    // that would leave no usable aspect, and an entry that names no promotion.
    for (const char* bad : {
             R"([])",
             R"({"fullscreen":[]})",
             R"({"fullscreen":[{"file":"../x.png","promotes":"s","width":1,"height":1}],"banner":[]})",
             R"({"fullscreen":[{"file":"x.png","promotes":"s","width":0,"height":1}],"banner":[]})",
             R"({"fullscreen":[{"file":"x.png","width":1,"height":1}],"banner":[]})",
         }) {
        EXPECT_FALSE(sdk::HouseAdIndex::Parse(bad, index, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace qm::testing
