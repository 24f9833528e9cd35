/*
 * Feeds push messages in from launch options and from files in the data folder's inbox, and checks
 * what a listener receives. SetUp configures messaging with no latency and a 10 ms inbox poll, and
 * Subscribe gathers messages in received_. Waits are followed by a few extra frames, so that a
 * duplicate or unwanted message would still be counted. The later tests follow the helper
 * component, which sets messaging up once analytics is ready, stores the token and logs the
 * permission result.
 */
#include <filesystem>
#include <fstream>

#include "analytics/FirebaseCloudMessagingHelper.h"
#include "analytics/FirebaseManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "sdk/AnalyticsService.h"
#include "sdk/MessagingService.h"
#include "sdk/Services.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class PushMessagingTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        sdk::Services::Get().analytics().Configure({0ms, sdk::DependencyStatus::Available});
        sdk::MessagingService::Settings settings;
        settings.latency = 0ms;
        settings.inboxPollInterval = 10ms;
        settings.token = "token-42";
        sdk::Services::Get().messaging().Configure(settings);
    }
    // Each call adds one more listener, and all of them append to received_, so a message heard by
    // two listeners is stored twice.
    void Subscribe() {
        FirebaseCloudMessagingHelper::SubscribeOnMainThread(
            [this](const sdk::PushMessage& m) { received_.push_back(m); });
    }
    void Drop(const std::string& name, const std::string& text) {
        // Does nothing when the folder already exists, so a test can drop several files in a row.
        fs::create_directories(DataFile("inbox"));
        std::ofstream(DataFile("inbox/" + name)) << text;
    }
    std::vector<sdk::PushMessage> received_;
};

TEST_F(PushMessagingTest, LaunchOptionsReachEveryListenerOnTheMainThread) {
    // gamemode is given twice and the later value wins: the message carries Story, next to the
    // untouched campaign entry.
    sdk::ApplyLaunchPushOptions(
        {{"gamemode", "DOD"}, {"campaign", "winter"}, {"gamemode", "Story"}});
    StartAnalytics();
    Subscribe();
    ASSERT_TRUE(RunUntilReal([&] { return !received_.empty(); }));
    RunFrames(3);
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].from, "launch");
    EXPECT_EQ(received_[0].data,
              (std::map<std::string, std::string>{{"campaign", "winter"}, {"gamemode", "Story"}}));

    // A later listener (the boot screen subscribing after the messaging helper) hears it too.
    Subscribe();
    // Two entries mean that the new listener got the launch message and the first one did not get
    // it again; a resend to both would make three.
    ASSERT_TRUE(RunUntilReal([&] { return received_.size() == 2; }));
    RunFrames(3);
    EXPECT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[1].data.at("gamemode"), "Story");
}

TEST_F(PushMessagingTest, InboxFilesBecomeMessagesAndBadOnesAreSetAside) {
    Subscribe();
    // The full form, with a sender and a data object. The number 3 arrives as the string "3",
    // since message data maps strings to strings.
    Drop("a.json", R"({"from": "server", "data": {"gamemode": "DOD", "count": 3}})");
    // Without a data member the whole object is taken as the data, and the sender is reported as
    // "inbox".
    Drop("b.json", R"({"gamemode": "DOD"})");
    Drop("c.json", R"({"data": "not an object"})");
    Drop("d.json", "{ truncated");
    // Well-formed JSON, but without the .json extension it is neither delivered nor renamed.
    Drop("e.txt", R"({"ignored": "yes"})");
    // One byte over the size cap. The wait below ends when f.json, the last name dropped, has been
    // renamed.
    std::string big(sdk::MessagingService::kMaxInboxFileBytes + 1, ' ');
    Drop("f.json", big);

    ASSERT_TRUE(RunUntilReal(
        [&] { return received_.size() >= 2 && fs::exists(DataFile("inbox/f.json.rejected")); }));
    RunFrames(3);
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[0].from, "server");
    EXPECT_EQ(received_[0].data,
              (std::map<std::string, std::string>{{"count", "3"}, {"gamemode", "DOD"}}));
    EXPECT_EQ(received_[1].from, "inbox");
    EXPECT_EQ(received_[1].data.at("gamemode"), "DOD");

    // Delivered files disappear from the inbox, while refused ones stay there with .rejected added
    // to their names.
    EXPECT_FALSE(fs::exists(DataFile("inbox/a.json")));
    EXPECT_FALSE(fs::exists(DataFile("inbox/b.json")));
    EXPECT_TRUE(fs::exists(DataFile("inbox/c.json.rejected")));
    EXPECT_TRUE(fs::exists(DataFile("inbox/d.json.rejected")));
    EXPECT_TRUE(fs::exists(DataFile("inbox/e.txt")));
    EXPECT_TRUE(log_.Contains("push inbox: d.json is not a message", engine::LogType::Error));
}

// Brackets nested inside a message's data value: {"data": {"k": [[...]]}} is that many + 2 deep.
std::string NestedValue(int arrays) {
    // NestedValue(2) gives {"data": {"k": [[]]}}, which is four levels deep: two objects and two
    // arrays.
    return R"({"data": {"k": )" + std::string(arrays, '[') + std::string(arrays, ']') + "}}";
}

TEST_F(PushMessagingTest, InboxFilesNestedPastTheCapAreSetAsideWithoutWalkingThem) {
    constexpr int kCap = sdk::MessagingService::kMaxInboxDepth;
    // A file well under the size cap, deep enough to overflow the worker's stack if written back out.
    const std::string deep = NestedValue(32000);
    // 32000 pairs of brackets and 17 characters around them make 64017 bytes. Staying within the
    // size cap ensures that depth, not size, is the reason for the refusal.
    ASSERT_LE(deep.size(), sdk::MessagingService::kMaxInboxFileBytes);
    Subscribe();
    // kCap - 2 arrays inside two objects come to exactly kCap levels, which is still accepted. The
    // next file has one array more and is refused.
    Drop("a.json", NestedValue(kCap - 2));
    Drop("b.json", NestedValue(kCap - 1));
    Drop("c.json", deep);
    // A plain message after the refused files shows that the inbox goes on being read.
    Drop("d.json", R"({"gamemode": "DOD"})");

    ASSERT_TRUE(RunUntilReal([&] { return received_.size() >= 2 && fs::exists(DataFile("inbox/c.json.rejected")); }));
    RunFrames(3);
    ASSERT_EQ(received_.size(), 2u);
    // A value that is not a string is delivered as its JSON text, so the nested arrays come back
    // as the same run of brackets.
    EXPECT_EQ(received_[0].data.at("k"), std::string(kCap - 2, '[') + std::string(kCap - 2, ']'));
    EXPECT_EQ(received_[1].data.at("gamemode"), "DOD");
    EXPECT_TRUE(fs::exists(DataFile("inbox/b.json.rejected")));
    EXPECT_TRUE(log_.Contains(fmt::format("push inbox: c.json is not a message (nested deeper than {} levels)", kCap),
                              engine::LogType::Error));
}

TEST_F(PushMessagingTest, HelperRegistersAfterReadinessStoresTheTokenAndReportsThePermission) {
    sdk::MessagingService::Settings settings;
    settings.latency = 0ms;
    settings.token = "token-42";
    settings.permission.status = sdk::PermissionOutcome::Status::Faulted;
    // The first error is expected in the log as "Error.MissingInstanceId: no id", the second as
    // its message alone.
    settings.permission.errors = {{"MissingInstanceId", "no id"}, {"", "plain failure"}};
    sdk::Services::Get().messaging().Configure(settings);

    auto* helper =
        engine::GameObject::Create("Messaging")->AddComponent<FirebaseCloudMessagingHelper>();
    // The helper exists already but must hold back until StartAnalytics has run; the same flag is
    // true straight after it.
    EXPECT_FALSE(FirebaseCloudMessagingHelper::initSuccess());
    StartAnalytics();
    EXPECT_TRUE(FirebaseCloudMessagingHelper::initSuccess());
    // Waits for the token and the permission report together. "plain failure" is the last line of
    // the report, so once it is there the lines before it are too.
    ASSERT_TRUE(RunUntilReal(
        [&] { return helper->FCMtokenID() == "token-42" && log_.Contains("plain failure"); }));
    auto lines = log_.Messages();
    auto at = std::find(lines.begin(), lines.end(), "RequestPermissionAsync encounted an error.");
    ASSERT_NE(at, lines.end());
    // at[1] and at[2] are read next, so the heading and two more lines must remain in the log.
    ASSERT_GE(lines.end() - at, 3);
    EXPECT_EQ(at[1], "Error.MissingInstanceId: no id");
    EXPECT_EQ(at[2], "plain failure");
    EXPECT_TRUE(log_.Contains("Firebase Messaging Initialized"));

    helper->CopyFCMToken();
    EXPECT_EQ(engine().application().clipboard(), "token-42");
}

TEST_F(PushMessagingTest, PermissionOutcomeTexts) {
    using S = sdk::PermissionOutcome::Status;
    EXPECT_EQ(FirebaseCloudMessagingHelper::DescribePermissionOutcome({S::Completed, {}}),
              std::vector<std::string>{"RequestPermissionAsync completed"});
    EXPECT_EQ(FirebaseCloudMessagingHelper::DescribePermissionOutcome({S::Canceled, {}}),
              std::vector<std::string>{"RequestPermissionAsync canceled."});
}

TEST_F(PushMessagingTest, NoSetUpWhenAnalyticsIsUnavailable) {
    // Replaces the Available status from SetUp before the helper is created. The frames that
    // follow give a mistaken set-up time to show itself.
    sdk::Services::Get().analytics().Configure({0ms, sdk::DependencyStatus::UnavailableMissing});
    engine::GameObject::Create("Messaging")->AddComponent<FirebaseCloudMessagingHelper>();
    StartAnalytics();
    RunFrames(5);
    EXPECT_FALSE(FirebaseCloudMessagingHelper::initSuccess());
    EXPECT_FALSE(log_.Contains("Firebase Messaging Initialized"));
}

}  // namespace
}  // namespace qm::testing
