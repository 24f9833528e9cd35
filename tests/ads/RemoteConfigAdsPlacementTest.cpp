/*
 * Follows a placement configuration from its JSON text to the ads manager's two hooks, which tell
 * whether a placement hides its ads and in which order it tries networks. The parser is tested on
 * plain strings first. The later tests pass the text through a whole launch: a source is fetched,
 * the helper settles, and a placement component then reads the value and installs both hooks or
 * neither. Hooks and helper state are static and fetched values stay in the data folder, so tests
 * that launch repeatedly reset the state, and clear the stored file where a case must not see the
 * last one's value.
 */
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdsPlacementConfigParser.h"
#include "ads/FirebaseRemoteConfigHelper.h"
#include "ads/RemoteConfigAdsPlacement.h"
#include "ads/ShowAdOnAppResume.h"
#include "analytics/FirebaseManager.h"
#include "sdk/RemoteConfigService.h"
#include "sdk/Services.h"
#include "tests/ads/RemoteConfigFixture.h"

namespace qm::testing {
namespace {

using Placement = RemoteConfigAdsPlacement;

struct ParseCase {
    const char* name;
    std::string text;
    bool ok;
    size_t records;
};

TEST(AdsPlacementConfigTest, ReadsTheLastMembersRecordsAndRefusesAnythingElse) {
    // The object, the list and the record make three levels and the six brackets of x bring it to
    // nine; five brackets stop at the limit of eight.
    const std::string deep = "{\"a\":[{\"placementID\":1,\"x\":[[[[[[1]]]]]]}]}";  // 9 levels
    const std::string deepest = "{\"a\":[{\"placementID\":1,\"x\":[[[[[1]]]]]}]}";  // 8 levels
    const ParseCase cases[] = {
        {"two records", R"({"cfg":[{"placementID":5,"show":true,"priority":[3]},{"placementID":1,"show":false,"priority":[3,2]}]})", true, 2},
        {"last member wins", R"({"old":[{"placementID":1},{"placementID":2}],"new":[{"placementID":7,"show":false}]})", true, 1},
        {"empty list", R"({"cfg":[]})", true, 0},
        {"not JSON", "show everything", false, 0},
        {"not an object", R"([{"placementID":1}])", false, 0},
        {"no members", "{}", false, 0},
        {"member not a list", R"({"cfg":{"placementID":1}})", false, 0},
        {"an earlier member malformed", R"({"a":3,"b":[{"placementID":1}]})", false, 0},
        {"record not an object", R"({"cfg":[5]})", false, 0},
        {"show not a switch", R"({"cfg":[{"placementID":1,"show":"false"}]})", false, 0},
        {"id not whole", R"({"cfg":[{"placementID":1.5}]})", false, 0},
        {"id out of range", R"({"cfg":[{"placementID":4294967297}]})", false, 0},
        {"priority not a list", R"({"cfg":[{"placementID":1,"priority":3}]})", false, 0},
        {"network not a number", R"({"cfg":[{"placementID":1,"priority":["3"]}]})", false, 0},
        {"nested past 8", deep, false, 0},
        {"nested 8", deepest, true, 1},
    };
    for (const auto& c : cases) {
        auto config = AdsPlacementConfig::Parse(c.text);
        EXPECT_EQ(config.ok(), c.ok) << c.name << ": " << config.error;
        // A refused text must give no records at all, even when a well-formed record stands beside
        // the bad member, as in the "a":3 case.
        EXPECT_EQ(config.records.size(), c.records) << c.name;
    }
}

TEST(AdsPlacementConfigTest, AbsentMembersTakeTheirSafeMeaning) {
    auto config = AdsPlacementConfig::Parse(R"({"cfg":[{"placementID":4},{"show":true,"priority":null},{"placementID":9,"show":true,"priority":[5,3]}]})");
    ASSERT_TRUE(config.ok()) << config.error;
    ASSERT_EQ(config.records.size(), 3u);
    EXPECT_FALSE(config.records[0].show);  // no "show": hidden
    EXPECT_EQ(config.records[0].priority, std::nullopt);  // no "priority": the default order
    // The second record names no placement and reads as placement 0; its null priority is accepted
    // like an absent one.
    EXPECT_EQ(config.records[1].placementID, 0);
    EXPECT_EQ(config.records[2].GetAdNetworkPriority(), (std::vector<int>{5, 3}));
    EXPECT_EQ(config.records[2].ToString(), "9: show:True, priority:[5, 3]");
    EXPECT_EQ(config.records[0].ToString(), "4: show:False, priority:default");
}

// The ads manager's two hook slots, answering for plain numbers.
bool HideHookSet() { return static_cast<bool>(AdsManager::configPlacementHideAds()); }
bool PriorityHookSet() { return static_cast<bool>(AdsManager::configPlacementAdsNetworkPriority()); }
// Calls the slot without checking it, so the hook must be installed; see HideHookSet.
bool Hidden(int placement) { return AdsManager::configPlacementHideAds()(placement); }
// Turns the hook's AD_NETWORK values back into the configuration's numbers, so a record with
// "priority":[3] compares equal to {3}. A nullopt passes through as the default order, which is
// not the same as an empty list. Needs the hook installed, as Hidden does.
std::optional<std::vector<int>> Priority(int placement) {
    auto networks = AdsManager::configPlacementAdsNetworkPriority()(placement);
    if (!networks) return std::nullopt;
    std::vector<int> numbers;
    for (AD_NETWORK n : *networks) numbers.push_back(static_cast<int>(n));
    return numbers;
}

// Resets the ads manager on both sides of each test, because its hook slots are static and would
// carry one test's placement configuration into the next.
class RemoteConfigAdsPlacementTest : public RemoteConfigTest {
  protected:
    void SetUp() override {
        RemoteConfigTest::SetUp();
        AdsManager::ResetForTests();
    }
    // Undoes SetUp in reverse order: the hooks go before the base fixture takes down the services
    // and the helper.
    void TearDown() override {
        AdsManager::ResetForTests();
        RemoteConfigTest::TearDown();
    }
    // One launch whose remote placement configuration is text (absent when empty).
    void LaunchWithPlacementConfig(const std::string& text) {
        nlohmann::json values = nlohmann::json::object();
        // The placement JSON is stored as a string value, so dump() escapes it and the component
        // receives text that it still has to parse.
        if (!text.empty()) values["ads_placement_config_2"] = text;
        // A launch without an outcome (nullopt) fails here as well as a false one. The fatal check
        // leaves only this helper, before the placement starts; the calling test runs on, so it
        // needs its own check of hooksInstalled.
        ASSERT_EQ(Launch(ConfigFile(values)), true);
        StartPlacement();
    }
    void StartPlacement() {
        engine::GameObject::Create("Placement")->AddComponent<Placement>();
        RunFrames(2);  // Start asks the helper, which has settled and answers at once
    }
};

TEST_F(RemoteConfigAdsPlacementTest, AHiddenSplashPlacementLeavesEveryOtherOnTheDefaultOrder) {
    LaunchWithPlacementConfig(R"({"cfg":[{"placementID":7,"show":false,"priority":[3]}]})");
    ASSERT_TRUE(Placement::hooksInstalled());
    ASSERT_TRUE(HideHookSet() && PriorityHookSet());
    EXPECT_TRUE(Hidden(7));
    EXPECT_EQ(Priority(7), (std::vector<int>{3}));
    // Cleared so that the exact list below holds only what the two lookups of placement 5 log:
    // three errors in all, the last with the hint about the remote config.
    log_.Clear();
    EXPECT_FALSE(Hidden(5));
    EXPECT_EQ(Priority(5), std::nullopt);
    EXPECT_EQ(log_.Messages(engine::LogType::Error),
              (std::vector<std::string>{"Config for placement 5 not found", "Config for placement 5 not found",
                                        "Config for placement 5 not found. Check Firebase remote config."}));
}

TEST_F(RemoteConfigAdsPlacementTest, RecordsWithoutShowHideAndWithoutPriorityKeepTheDefaultOrder) {
    LaunchWithPlacementConfig(R"({"cfg":[{"placementID":2,"priority":[1]},{"placementID":5,"show":true}]})");
    ASSERT_TRUE(Placement::hooksInstalled());
    // Asks the component's static functions directly instead of going through the manager's slots.
    // Placement 2 has a priority but no "show" and is hidden; placement 5 is shown but has no
    // priority and gets nullopt.
    EXPECT_TRUE(Placement::CheckHideAds(2));
    EXPECT_FALSE(Placement::CheckHideAds(5));
    EXPECT_EQ(Placement::GetAdsNetworkPriority(5), std::nullopt);
    EXPECT_EQ(Placement::configData().size(), 2u);
    EXPECT_EQ(Placement::GetPlacementConfigData(2)->GetAdNetworkPriority(), (std::vector<int>{1}));
}

TEST_F(RemoteConfigAdsPlacementTest, ABadOrMissingValueLeavesTheHooksUninstalled) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", "", "RemoteConfigAdsPlacement: ads_placement_config is null"},
        {"not JSON", "{{{", "ads_placement_config is unreadable (not JSON)"},
        {"one placement twice", R"({"cfg":[{"placementID":5,"show":true},{"placementID":5,"show":false}]})",
         "placement 5 is configured twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchWithPlacementConfig(c.text);
        EXPECT_FALSE(Placement::hooksInstalled());
        EXPECT_FALSE(HideHookSet());
        EXPECT_FALSE(PriorityHookSet());
        EXPECT_TRUE(Placement::configData().empty());
        EXPECT_TRUE(log_.Contains(c.logged, engine::LogType::Error));
        // Each case needs its own launch with fresh services and helper state. The log is cleared
        // too, or an error from an earlier case could satisfy the next check.
        EndLaunch();
        log_.Clear();
        // The next case starts from the in-app default, not this case's kept value.
        std::filesystem::remove(DataFile("remote_config.json"));
    }
}

TEST_F(RemoteConfigAdsPlacementTest, AFirstLaunchReadsTheEmptyDefaultAndTheNextUsesTheFetchedValue) {
    const std::string value = R"({"cfg":[{"placementID":7,"show":false,"priority":[3]}]})";
    // First launch: the placement component starts after readiness, before the fetch ends (the
    // server holds its answer until then).
    sdk::RemoteConfigService::Settings settings{server_.Url(), std::chrono::milliseconds(30000)};
    // Launch() would wait for the fetch to end, so its steps are spelled out here. The 30 s
    // timeout outlasts the two real-time waits below (at most 5 s and 10 s), which keeps the held
    // fetch from timing out first.
    server_.Serve(engine::testing::TestHttpServer::Mode::Stall, nlohmann::json{{"ads_placement_config_2", value}}.dump());
    ASSERT_TRUE(sdk::Services::Get().remoteConfig().Configure(settings));
    engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    engine::GameObject::Create("Remote")->AddComponent<FirebaseRemoteConfigHelper>();
    // Readiness has to settle while the server still holds its answer; only then does the
    // placement start on the default value.
    ASSERT_TRUE(RunUntilReal([] { return FirebaseRemoteConfigHelper::initSuccess().has_value(); }));
    engine::GameObject::Create("Placement")->AddComponent<Placement>();
    RunFrames(2);
    EXPECT_TRUE(log_.Contains("RemoteConfigAdsPlacement: ads_placement_config is null", engine::LogType::Error));
    EXPECT_FALSE(Placement::hooksInstalled());
    std::optional<bool> fetched;
    // Connected before Release(), while the answer is still held, so the completion cannot be
    // missed.
    FirebaseRemoteConfigHelper::onFetchComplete().Connect([&](engine::Object*, bool ok) { fetched = ok; });
    server_.Release();
    ASSERT_TRUE(RunUntilReal([&] { return fetched.has_value(); }, 10.0));
    EXPECT_EQ(fetched, true);
    EXPECT_FALSE(Placement::hooksInstalled());  // for the whole launch
    EndLaunch();

    ASSERT_EQ(Launch(""), true);  // no source this time: the kept value serves from the start
    StartPlacement();
    EXPECT_TRUE(Placement::hooksInstalled());
    EXPECT_TRUE(Hidden(7));
}

// The resume ad's switch as shipped: remote configuration's "show_open_ad_resume" read as 1.
TEST_F(RemoteConfigTest, TheResumeAdSwitchIsOnExactlyWhenRemoteConfigurationReadsOne) {
    // Only the text "1" turns the switch on; a word such as "yes" counts as off, not as an error.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"", false}, {"yes", false}};
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value);
        // The component keeps static state, which would otherwise reach from one case into the
        // next.
        ShowAdOnAppResume::ResetForTests();
        ASSERT_EQ(Launch(ConfigFile(nlohmann::json{{"show_open_ad_resume", value}})), true);
        auto* resume = engine::GameObject::Create("Resume")->AddComponent<ShowAdOnAppResume>();
        RunFrames(2);
        EXPECT_EQ(resume->showAdOnResume(), on);
        EndLaunch();
        // Removes the kept value, so that the "1" of the first case cannot stand behind the result
        // for "0".
        std::filesystem::remove(DataFile("remote_config.json"));
    }
}

}  // namespace
}  // namespace qm::testing
