#include <optional>
#include <string>
#include <vector>

#include "tests/ads/AdsFixture.h"

namespace qm::testing {
namespace {

using N = AD_NETWORK;
constexpr N kAdmob = N::GoogleAdmob, kFan = N::FAN, kVideo = N::VideoNetwork;

enum class Walk { Banner, Interstitial, RewardedInterstitial, Reward };

struct WalkCase {
    const char* name;
    Walk walk;
    std::vector<N> present;                  // adapters found at start-up
    std::optional<std::vector<int>> priority;  // what the priority hook answers; none: no hook
    bool hidden;                             // hidden by configuration
    std::map<N, Fill> fills;                 // networks not named fill
    std::vector<std::string> asked;          // networks asked, in order
    std::vector<std::string> heard;          // what the caller's callback got, in order
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

std::string Text(const RewardResult& r) {
    return std::string(ToString(r.type)) + (r.message.empty() ? "" : ":" + r.message);
}

const WalkCase kCases[] = {
    // The default order is the start-up order, restricted to the adapters present.
    {"InterDefaultFirstFills", Walk::Interstitial, {kAdmob, kFan}, {}, false, {}, {"GoogleAdmob"}, {"true"}},
    {"InterFirstFailsSecondFills", Walk::Interstitial, {kAdmob, kFan}, {}, false, {{kAdmob, Fill::NoFill}},
     {"GoogleAdmob", "FAN"}, {"true"}},
    {"InterAllFail", Walk::Interstitial, {kAdmob, kFan}, {}, false,
     {{kAdmob, Fill::NoFill}, {kFan, Fill::NoFill}}, {"GoogleAdmob", "FAN"}, {"false"}},
    {"InterPriorityOrder", Walk::Interstitial, {kAdmob, kFan, kVideo}, std::vector<int>{1, 2, 3}, false,
     {{kVideo, Fill::NoFill}}, {"VideoNetwork", "FAN"}, {"true"}},
    {"InterUnknownAndAbsentSkipped", Walk::Interstitial, {kAdmob}, std::vector<int>{7, 5, 3}, false, {},
     {"GoogleAdmob"}, {"true"}},
    {"InterEmptyPriority", Walk::Interstitial, {kAdmob}, std::vector<int>{}, false, {}, {}, {"false"}},
    {"InterHidden", Walk::Interstitial, {kAdmob}, {}, true, {}, {}, {"false"}},
    {"InterMissingAdmob", Walk::Interstitial, {kFan}, {}, false, {}, {"FAN"}, {"true"}},
    {"InterNoAdapters", Walk::Interstitial, {}, {}, false, {}, {}, {"false"}},
    // Banners pass every answer on.
    {"BannerFirstFailsSecondShows", Walk::Banner, {kAdmob, kFan}, {}, false, {{kAdmob, Fill::NoFill}},
     {"GoogleAdmob", "FAN"}, {"false", "true"}},
    {"BannerAllFail", Walk::Banner, {kAdmob, kFan}, {}, false, {{kAdmob, Fill::NoFill}, {kFan, Fill::NoFill}},
     {"GoogleAdmob", "FAN"}, {"false", "false"}},
    {"BannerHidden", Walk::Banner, {kAdmob}, {}, true, {}, {}, {"false"}},
    {"BannerPriority", Walk::Banner, {kAdmob, kFan}, std::vector<int>{2}, false, {}, {"FAN"}, {"true"}},
    // A cancel means an ad was shown: nobody else is asked.
    {"RewardFirstCancels", Walk::Reward, {kAdmob, kFan}, {}, false, {{kAdmob, Fill::Cancels}}, {"GoogleAdmob"},
     {"Canceled"}},
    {"RewardFirstFailsSecondFinishes", Walk::Reward, {kAdmob, kFan}, {}, false, {{kAdmob, Fill::NoFill}},
     {"GoogleAdmob", "FAN"}, {"Finished"}},
    {"RewardLoadingFallsThrough", Walk::Reward, {kAdmob, kFan}, {}, false,
     {{kAdmob, Fill::StillLoading}, {kFan, Fill::NoFill}}, {"GoogleAdmob", "FAN"}, {"LoadFailed:FAN no fill"}},
    {"RewardLastAnswerStands", Walk::Reward, {kAdmob, kFan}, {}, false,
     {{kAdmob, Fill::NoFill}, {kFan, Fill::StillLoading}}, {"GoogleAdmob", "FAN"}, {"Loading:FAN still loading"}},
    {"RewardHidden", Walk::Reward, {kAdmob}, {}, true, {}, {}, {"LoadFailed:Disabled"}},
    {"RewardEmptyPriority", Walk::Reward, {kAdmob}, std::vector<int>{}, false, {}, {}, {"LoadFailed"}},
    {"RewardPriorityHookSaysNothing", Walk::Reward, {kAdmob, kFan}, std::nullopt, false, {}, {"GoogleAdmob"},
     {"Finished"}},
    {"RewardedInterFirstCancels", Walk::RewardedInterstitial, {kAdmob, kFan}, {}, false, {{kAdmob, Fill::Cancels}},
     {"GoogleAdmob"}, {"Canceled"}},
    {"RewardedInterSecondLoads", Walk::RewardedInterstitial, {kAdmob, kFan}, {}, false, {{kAdmob, Fill::NoFill}},
     {"GoogleAdmob", "FAN"}, {"Finished"}},
    {"RewardedInterHidden", Walk::RewardedInterstitial, {kAdmob}, {}, true, {}, {},
     {"LoadFailed:This Ads has been disabled"}},
};

// Each case runs twice: networks answering at once, and answering some frames later.
class MediationWalkTest : public AdsTest, public ::testing::WithParamInterface<std::tuple<WalkCase, int>> {};

TEST_P(MediationWalkTest, AsksTheNetworksInOrderAndTellsTheCaller) {
    const auto& [c, delay] = GetParam();
    for (N network : c.present) AddNetwork(network);
    AdsManager& ads = Start();
    for (N network : c.present) {
        net(network).answerAfterFrames = delay;
        if (auto it = c.fills.find(network); it != c.fills.end()) net(network).fill = it->second;
    }
    if (c.priority) {
        const std::vector<int> numbers = *c.priority;
        AdsManager::configPlacementAdsNetworkPriority() = [numbers](AdPlacement::Type) {
            std::vector<N> list;
            for (int n : numbers) list.push_back(static_cast<N>(n));
            return std::optional(list);
        };
    } else {
        AdsManager::configPlacementAdsNetworkPriority() = [](AdPlacement::Type) {
            return std::optional<std::vector<N>>();
        };
    }
    const bool hidden = c.hidden;
    AdsManager::configPlacementHideAds() = [hidden](AdPlacement::Type) { return hidden; };
    std::vector<std::string> errorsShown;
    AdsManager::showErrorMessage() = [&](const RewardResult& r, const std::string& placement) {
        errorsShown.push_back(Text(r) + "@" + placement);
    };

    std::vector<std::string> heard;
    bool finished = false;
    AdPlacement::Type placement = AdPlacement::GameInterstitial;
    switch (c.walk) {
        case Walk::Banner:
            placement = AdPlacement::GameBanner;
            ads.ShowBanner(placement, [&](bool shown) { heard.push_back(shown ? "true" : "false"); });
            break;
        case Walk::Interstitial:
            ads.RequestInterstitialNoShow(
                placement, [&](bool loaded) {
                    heard.push_back(loaded ? "true" : "false");
                    finished = true;
                }, true);
            break;
        case Walk::RewardedInterstitial:
            placement = AdPlacement::InterstitialRewarded;
            ads.RequestInterstitialRewardedNoShow(
                placement, [&](RewardResult r) {
                    heard.push_back(Text(r));
                    finished = true;
                }, true);
            break;
        case Walk::Reward:
            placement = AdPlacement::RewardMoreHint;
            AdsManager::Reward(placement, [&](RewardResult r) {
                    heard.push_back(Text(r));
                    finished = true;
                });
            break;
    }
    // Banners report nothing after their last answer, so they run a fixed while.
    if (c.walk == Walk::Banner) {
        RunSeconds(3);
    } else {
        Settle([&] { return finished; });
    }

    std::vector<std::string> asked;
    for (const std::string& line : journal_) asked.push_back(line.substr(0, line.find('.')));
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(heard, c.heard);
    if (c.walk == Walk::Reward || (c.walk != Walk::Banner && !c.hidden)) {
        // The overlay always comes down.
        EXPECT_EQ(loadingToggles_, (std::vector<bool>{true, false}));
    } else {
        EXPECT_TRUE(loadingToggles_.empty()) << "a refused request never puts the overlay up";
    }
    if (c.walk == Walk::Reward) {
        const bool failed = heard.front().starts_with("LoadFailed") || heard.front().starts_with("Loading");
        // The player sees the error popup for a failed or still-loading ad, with what the caller heard.
        EXPECT_EQ(errorsShown, failed ? std::vector<std::string>{heard.front() + "@5"} : std::vector<std::string>{});
        EXPECT_FALSE(AdsManager::ShowingRewardAd());
    }
    if (c.walk == Walk::Interstitial) {
        EXPECT_FALSE(AdsManager::IsLoadingInterstitial());
    }
    // A reference to an unknown or absent network is named in the log.
    if (c.priority && !c.priority->empty() && c.priority->front() == 7) {
        EXPECT_TRUE(log_.Contains("the adapter reference of 7 is empty", engine::LogType::Error));
        EXPECT_TRUE(log_.Contains("the adapter reference of AppLovinMAX is empty", engine::LogType::Error));
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, MediationWalkTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(0, 5)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Later" : "_AtOnce");
                         });

}  // namespace
}  // namespace qm::testing
