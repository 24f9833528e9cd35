/*
 * Exercises the store review service and the installation id. A review takes two operations: a
 * request, and a launch that is given the finished request, with reviewsShown counting the
 * dialogs. The id is first fetched asynchronously, then loaded directly from the data folder to
 * see whether it was kept.
 */
#include <fstream>
#include <future>

#include "sdk/InstallationsService.h"
#include "sdk/Services.h"
#include "sdk/StoreReviewService.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {
namespace {

using namespace std::chrono_literals;

class StoreReviewTest : public AnalyticsTest {
  protected:
    sdk::StoreReviewService& review() { return sdk::Services::Get().storeReview(); }
    // False means the operation did not finish in time, so callers assert on it before they read
    // error().
    bool Finish(const sdk::ReviewOperation& op) {
        return RunUntilReal([&] { return op.isDone(); });
    }
};

TEST_F(StoreReviewTest, RequestThenLaunchShowsTheDialogOnce) {
    review().Configure({0ms, "", ""});
    auto request = review().RequestReviewFlow();
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->error(), "");
    auto launch = review().LaunchReviewFlow(*request);
    ASSERT_TRUE(Finish(*launch));
    EXPECT_EQ(launch->error(), "");
    EXPECT_EQ(review().reviewsShown(), 1);
}

TEST_F(StoreReviewTest, FailuresAreReportedAndShowNothing) {
    review().Configure({0ms, "no store account", ""});
    auto request = review().RequestReviewFlow();
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->error(), "no store account");
    auto launch = review().LaunchReviewFlow(*request);
    // No wait comes before this check: launching a refused request has to be done at once, with an
    // error of its own.
    EXPECT_TRUE(launch->isDone()) << "a refused request cannot launch";
    EXPECT_FALSE(launch->error().empty());

    review().Configure({0ms, "", "dialog closed by the store"});
    auto granted = review().RequestReviewFlow();
    ASSERT_TRUE(Finish(*granted));
    auto failed = review().LaunchReviewFlow(*granted);
    ASSERT_TRUE(Finish(*failed));
    EXPECT_EQ(failed->error(), "dialog closed by the store");
    // Covers both halves of the test: neither the refused request nor the failed launch counts as
    // a dialog shown.
    EXPECT_EQ(review().reviewsShown(), 0);
}

class InstallationsTest : public AnalyticsTest {};

TEST_F(InstallationsTest, OneIdPerDataFolderRemadeWhenTheStoredOneIsDamaged) {
    std::promise<std::string> answer;
    auto future = answer.get_future();
    sdk::Services::Get().installations().GetIdAsync([&](const std::string& got) { answer.set_value(got); });
    // No frames run during this wait, so the answer must not depend on the main loop. The 5 s
    // limit turns a lost answer into a failure instead of a hang.
    ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
    std::string id = future.get();
    ASSERT_EQ(id.size(), 22u);
    EXPECT_EQ(sdk::InstallationsService::LoadOrCreateId(dataDir_.str()), id);

    // This text is not a valid id, so loading must make a new one; the second load proves that the
    // replacement was stored.
    std::ofstream(DataFile("installation_id")) << "../../etc/passwd\n";
    auto fresh = sdk::InstallationsService::LoadOrCreateId(dataDir_.str());
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 22u);
    EXPECT_EQ(sdk::InstallationsService::LoadOrCreateId(dataDir_.str()), fresh);
}

}  // namespace
}  // namespace qm::testing
