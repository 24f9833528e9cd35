/*
 * Plays short step scripts against the preload cache and compares the joined answers with one
 * expected string. The script source decides whether loads fill, preload steps queue ads, a wait
 * step pumps until the loads have answered, and take steps ask the cache for a ready ad. The
 * sharing flag is set per case before the first step, since it decides whether placements of one
 * kind use a common list.
 */
#include <sstream>
#include <string>
#include <vector>

#include "ads/CacheAdmobAd.h"
#include "tests/ads/AdMobFixture.h"

namespace qm::testing {
namespace {

using Answer = ScriptedAdSource::Answer;
using AdStatus = CacheAdmobAd::AdStatus;
using AdmobType = CacheAdmobAd::AdmobType;

const char* Name(AdStatus status) {
    switch (status) {
        case AdStatus::LoadFailed: return "LoadFailed";
        case AdStatus::Finished: return "Finished";
        case AdStatus::Canceled: return "Canceled";
        case AdStatus::Loading: return "Loading";
        case AdStatus::LoadSuccess: return "LoadSuccess";
    }
    return "?";
}

// Steps: R5 / A8 preload a rewarded (placement 5) / app-open (placement 8) ad; G5 / O8 take a
// ready one and note the answer (with the ad's id when one came); W wait for every load to
// answer; N / F the source stops / starts filling.
struct CacheCase {
    const char* name;
    // Whether placements of the same ad kind share one list: after "R5 W", "G9" gets rewarded-1
    // when true and Loading when false.
    bool share;
    const char* steps;
    const char* answers;
    const char* logged;  // a line the cache must have logged, or ""
};

// In the first case, "G5" finds no list, answers Loading and starts a load; after "W" the next
// "G5" takes rewarded-1, and the last finds nothing ready and answers Loading again. In the
// second, the only ad has failed, so "G5" answers LoadFailed and clears the list; once the source
// fills, the next "G5" answers Loading and the one after the wait gets rewarded-1.
const CacheCase kCacheCases[] = {
    {"FirstRequestFindsNoListAndPreloads", false, "G5 W G5 G5", "Loading LoadSuccess:rewarded-1 Loading",
     "CacheAdmod: Cached ad list of '5' not found. Initializing."},
    {"AListWhoseOnlyAdFailedAnswersFailedAndEmpties", false, "N R5 W G5 F G5 W G5",
     "LoadFailed Loading LoadSuccess:rewarded-1", "All ads in queue load failed."},
    {"AFailedAdIsDroppedWhileAnotherStillLoads", false, "N R5 W F R5 G5 W G5", "Loading LoadSuccess:rewarded-1", ""},
    {"TheNewerAppOpenAdGoesFirst", false, "A8 A8 W O8 O8 O8",
     "LoadSuccess:app_open-2 LoadSuccess:app_open-1 Loading", ""},
    {"SharedListsServeAnotherPlacementOfTheKind", true, "R5 W G9", "LoadSuccess:rewarded-1", ""},
    {"OwnListsKeepPlacementsApart", false, "R5 W G9", "Loading", "Cached ad list of '9' not found"},
};

void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class CacheAdmobAdTest : public AdMobTest, public ::testing::WithParamInterface<CacheCase> {
protected:
    // Every container of the lists the steps use has had its answer.
    bool Settled() {
        for (auto [type, placement] : {std::pair{AdmobType::RewardedVideo, 5}, std::pair{AdmobType::RewardedVideo, 9},
                                       std::pair{AdmobType::AppOpen, 8}})
            for (const auto& container : CacheAdmobAd::ListOf(type, placement))
                if (container->status == AdStatus::Loading && !container->ad) return false;
        return true;
    }
};

TEST_P(CacheAdmobAdTest, Answers) {
    const CacheCase& c = GetParam();
    StartAdMob();
    CacheAdmobAd::SetSameAdTypeShareCache(c.share);
    std::vector<std::string> answers;
    auto note = [&](AdStatus status, const std::shared_ptr<sdk::FullScreenAd>& ad) {
        answers.push_back(std::string(Name(status)) + (ad ? ":" + ad->creative().id : ""));
    };
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
        // "G5" gives placement 5. Steps without a number, such as "W", are read as "0", because
        // stoi throws on an empty string.
        const AdPlacement::Type placement = std::stoi(step.substr(1).empty() ? "0" : step.substr(1));
        // Only the rewarded format is scripted by "N" and "F"; app-open loads are not affected by
        // them.
        if (step == "N") Script(sdk::AdFormat::Rewarded, Answer::NoFill);
        if (step == "F") Script(sdk::AdFormat::Rewarded, Answer::Fill);
        if (step == "W") Pump([&] { return Settled(); });
        if (step[0] == 'R') CacheAdmobAd::PreloadRewardAd(placement);
        if (step[0] == 'A') CacheAdmobAd::PreloadAppOpenAd(placement, {});
        if (step[0] == 'G') {
            // The pointer's type picks the overload and with it the kind of ad taken, which is why
            // "G" and "O" need separate branches. The pointer stays null when no ad is ready, and
            // the note then carries no id.
            std::shared_ptr<sdk::RewardedAd> ad;
            const AdStatus status = CacheAdmobAd::GetReadyAd(placement, ad);
            note(status, ad);
        }
        if (step[0] == 'O') {
            std::shared_ptr<sdk::AppOpenAd> ad;
            const AdStatus status = CacheAdmobAd::GetReadyAd(placement, ad);
            note(status, ad);
        }
    }
    std::ostringstream joined;
    for (size_t i = 0; i < answers.size(); ++i) joined << (i ? " " : "") << answers[i];
    EXPECT_EQ(joined.str(), c.answers);
    if (*c.logged) {
        EXPECT_TRUE(log_.Contains(c.logged));
    }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, CacheAdmobAdTest, ::testing::ValuesIn(kCacheCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One failed preload must reach both listeners: the caller's callback with LoadFailed, and the
// global error hook exactly once. The hook here joins placement and message with a space, so the
// expected text starts with "7 " followed by the message's own "[7]-id:".
TEST_F(AdMobTest, AFailedAppOpenPreloadAnswersFailedAndReachesTheErrorHook) {
    StartAdMob();
    std::vector<std::string> errors, heard;
    AdsManager::onAdLoadFailed() = [&](const std::string& message, const std::string& placement) {
        errors.push_back(placement + " " + message);
    };
    Script(sdk::AdFormat::AppOpen, Answer::NoFill);
    CacheAdmobAd::PreloadAppOpenAd(AdPlacement::Splash_AppOpen, [&](RewardResult r) { heard.push_back(ToString(r.type)); });
    Pump([&] { return !heard.empty(); });
    EXPECT_EQ(heard, std::vector<std::string>{"LoadFailed"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "7 [7]-id:'" + CustomMediation::GetAdmobID(AdPlacement::Splash_AppOpen) + "' load failed.no fill");
}

}  // namespace
}  // namespace qm::testing
