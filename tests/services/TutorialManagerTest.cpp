/*
 * Checks the rules TutorialManager keeps: which tutorials may show, when one counts as seen, and
 * when progress reaches the disk. A completion raises a count, signals listeners and sends an
 * analytics event, but goes to the file at once only for a saveOnDone record. Progress is loaded
 * on first use, so a test that needs a particular stored text must put it into the preferences
 * before its first query. A new launch is imitated by resetting the manager and reading the
 * preference file again.
 */
#include <gtest/gtest.h>

#include "sdk/WallClock.h"
#include "services/Tutorial/TutorialBaseScript.h"
#include "services/Tutorial/TutorialManager.h"
#include "tests/services/TutorialFixture.h"

namespace qm::testing {
namespace {

using engine::LogType;

// Compared as exact text, so it has to match the compact form the manager writes, without spaces.
constexpr const char* kEmpty = R"({"finishedTutorials":{}})";

class TutorialManagerTest : public TutorialTest {};

TEST_F(TutorialManagerTest, FirstUseStoresAnEmptyProgressOnDisk) {
    EXPECT_EQ(StoredOnDisk(), "<none>");
    // The first query loads the progress, finds none, and stores and saves an empty one straight
    // away.
    EXPECT_FALSE(TutorialManager::HasSeenTutorial("zoom", 1));
    EXPECT_EQ(Stored(), kEmpty);
    EXPECT_EQ(StoredOnDisk(), kEmpty);
    // Having no stored progress is the normal state of a first launch, so it is not logged as an
    // error.
    EXPECT_TRUE(log_.Messages(LogType::Error).empty());
}

TEST_F(TutorialManagerTest, RepeatTwiceCountsAsSeenOnlyAfterTheSecondCompletion) {
    // A tutorial is seen once its count reaches repeatTimes: after one completion 1 is below 2,
    // after the second 2 is enough.
    auto drag = Record("drag", 2);
    std::vector<std::string> raised;
    // The listener captures a local by reference, so the scoped connection has to cut it off when
    // the test ends.
    engine::ScopedConnection c = TutorialManager::onCompleteTutorial().Connect(
        [&](const TutorialData& d) { raised.push_back(d.Id()); });

    EXPECT_TRUE(TutorialManager::CanShowTutorial(*drag));
    TutorialManager::CompleteTutorial(*drag);
    EXPECT_TRUE(TutorialManager::CanShowTutorial(*drag)) << "shown again after the first completion";
    EXPECT_FALSE(TutorialManager::HasSeenTutorial(*drag));
    TutorialManager::CompleteTutorial(*drag);
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*drag));
    EXPECT_FALSE(TutorialManager::CanShowTutorial(*drag));

    EXPECT_EQ(TutorialManager::data().finishedTutorials.at("drag"), 2);
    EXPECT_EQ(raised, (std::vector<std::string>{"drag", "drag"}));
    EXPECT_EQ(DoneEvents(), (std::vector<std::string>{"Tutorial_Done_drag", "Tutorial_Done_drag"}));

    // A third completion of a seen tutorial changes nothing and reports nothing.
    TutorialManager::CompleteTutorial(*drag);
    EXPECT_EQ(TutorialManager::data().finishedTutorials.at("drag"), 2);
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_EQ(DoneEvents().size(), 2u);
}

TEST_F(TutorialManagerTest, MarkSeenCountsATutorialAsSeenQuietly) {
    auto drag = Record("drag", 2);
    TutorialManager::CompleteTutorial(*drag);  // half seen already: the mark tops it up
    std::vector<std::string> raised;
    // Connected after the real completion, so whatever lands in raised could only come from
    // MarkSeen.
    engine::ScopedConnection c = TutorialManager::onCompleteTutorial().Connect(
        [&](const TutorialData& d) { raised.push_back(d.Id()); });
    // The first call lifts the count from 1 to 2, which is repeatTimes. The second finds it there
    // already and leaves it at 2.
    TutorialManager::MarkSeen(*drag);
    TutorialManager::MarkSeen(*drag);
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*drag));
    EXPECT_EQ(TutorialManager::data().finishedTutorials.at("drag"), 2);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(DoneEvents().size(), 1u) << "only the real completion";
}

TEST_F(TutorialManagerTest, AnUnseenRequirementHoldsTheTutorialBackWithoutALog) {
    auto zoom = Record("zoom");
    auto drag = Record("drag");
    drag->requireTutorials = {zoom};
    EXPECT_FALSE(TutorialManager::CanShowTutorial(*drag));
    // An unmet requirement is an ordinary state and is refused silently, unlike a busy slot, which
    // is logged as Info.
    EXPECT_TRUE(log_.lines().empty());
    TutorialManager::CompleteTutorial(*zoom);
    EXPECT_TRUE(TutorialManager::CanShowTutorial(*drag));
}

TEST_F(TutorialManagerTest, OnlyOneTutorialShowsAtATime) {
    auto zoom = Record("zoom");
    auto radar = Record("radar");
    TutorialBaseScript* display = TutorialManager::ShowTutorial(zoom, canvas_);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(TutorialManager::isShowing());
    EXPECT_TRUE(TutorialManager::CheckShowing(*zoom));
    EXPECT_EQ(TutorialManager::ShowTutorial(zoom, canvas_), display) << "the live display is reused";

    // The record is unseen and requires nothing, so the display of "zoom" is the only reason for
    // the refusal.
    EXPECT_FALSE(TutorialManager::CanShowTutorial(*radar));
    EXPECT_TRUE(log_.Contains("A tutorial is already in place", LogType::Info));

    // Completing through the manager, without touching the display, is enough to free the slot.
    TutorialManager::CompleteTutorial(*zoom);
    EXPECT_FALSE(TutorialManager::isShowing());
    EXPECT_FALSE(TutorialManager::CheckShowing(*zoom));
    EXPECT_TRUE(TutorialManager::CanShowTutorial(*radar));
}

TEST_F(TutorialManagerTest, ATemplateThatGivesNoDisplayHoldsNoSlot) {
    // Builds an object without a display script, while the path "Unregistered" has no template at
    // all. Both must fail alike, with a null result, an error naming the path and no slot taken.
    engine().templates().Register("NoScript", [](engine::GameObject* parent) {
        return engine::GameObject::Create("Plain", parent);
    });
    for (const char* path : {"NoScript", "Unregistered"}) {
        auto broken = Record("broken", 1, path);
        EXPECT_EQ(TutorialManager::ShowTutorial(broken, canvas_), nullptr) << path;
        EXPECT_FALSE(TutorialManager::isShowing()) << path;
        EXPECT_TRUE(log_.Contains(std::string("template \"") + path + "\"", LogType::Error)) << path;
    }
    EXPECT_EQ(TutorialManager::ShowTutorial(nullptr, canvas_), nullptr);
    // The object built by "NoScript" is gone only after a frame, so the canvas is counted
    // afterwards.
    RunFrames(1);
    EXPECT_EQ(canvas_->childCount(), 0u) << "the half-made object goes";
}

TEST_F(TutorialManagerTest, AnEmptyIdIsStoredUnderTheRecordName) {
    auto freeHint = Record("free_hint");
    auto named = Record("record_name");
    // The id wins over the name, so "record_name" must appear neither in the stored text nor in
    // the events.
    named->id = "scanner";
    freeHint->saveOnDone = true;
    named->saveOnDone = true;
    TutorialManager::CompleteTutorial(*freeHint);
    TutorialManager::CompleteTutorial(*named);
    EXPECT_EQ(StoredOnDisk(), R"({"finishedTutorials":{"free_hint":1,"scanner":1}})");
    EXPECT_EQ(DoneEvents(), (std::vector<std::string>{"Tutorial_Done_free_hint", "Tutorial_Done_scanner"}));
}

TEST_F(TutorialManagerTest, OnlySaveOnDoneCompletionsReachTheDiskAtOnce) {
    auto later = Record("zoom");
    auto now = Record("radar");
    now->saveOnDone = true;
    TutorialManager::CompleteTutorial(*later);
    // The empty progress saved on first use is still what the file holds, and the completion of
    // "zoom" lives in memory only.
    EXPECT_EQ(StoredOnDisk(), kEmpty);
    TutorialManager::CompleteTutorial(*now);
    // Saving writes the whole progress, so the earlier "zoom" goes along with "radar". The names
    // come out sorted and not in order of completion.
    EXPECT_EQ(StoredOnDisk(), R"({"finishedTutorials":{"radar":1,"zoom":1}})");

    // A new launch reads what is on disk.
    TutorialManager::ResetForTests();
    engine().prefs().Load();
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*later));
    EXPECT_TRUE(TutorialManager::HasSeenTutorial(*now));
    EXPECT_FALSE(TutorialManager::HasSeenTutorial("drag", 1));
}

TEST_F(TutorialManagerTest, DamagedStoredProgressIsKeptAsideAndAnEmptyOneStarts) {
    // The key for a damaged text contains the time down to the second, so the clock is held still
    // to make it predictable. The expected key is built with the same local-time formatting, which
    // keeps it independent of the time zone.
    sdk::WallClock::SetForTests([] { return std::chrono::system_clock::from_time_t(1'800'000'000); });
    const std::string key =
        TutorialManager::PREF_DAMAGED_PREFIX +
        sdk::WallClock::FormatLocal(std::chrono::system_clock::from_time_t(1'800'000'000), "%Y%m%d-%H%M%S");
    struct Case {
        std::string stored, reason;
    };
    // These run from broken syntax through a wrong shape to wrong counts. 99999999999 is above the
    // 32-bit limit of 2147483647, while 1.5 and "1" are not whole numbers. The last two cases
    // exceed the limits on nesting and size: a name of kMaxBytes characters alone makes the full
    // text longer than kMaxBytes.
    const Case cases[] = {
        {"{\"finishedTutorials\":{\"zoom\":1}", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {"{\"finished\":{\"zoom\":1}}", "no \"finishedTutorials\" object"},
        {"{\"finishedTutorials\":[\"zoom\"]}", "no \"finishedTutorials\" object"},
        {"{\"finishedTutorials\":{\"zoom\":-1}}", "the count of \"zoom\" is -1"},
        {"{\"finishedTutorials\":{\"zoom\":99999999999}}", "the count of \"zoom\" is 99999999999"},
        {"{\"finishedTutorials\":{\"zoom\":1.5}}", "the count of \"zoom\" is 1.5"},
        {"{\"finishedTutorials\":{\"zoom\":\"1\"}}", "the count of \"zoom\" is \"1\""},
        {"{\"finishedTutorials\":{\"zoom\":" + std::string(20, '[') + std::string(20, ']') + "}}",
         "nested deeper than"},
        {"{\"finishedTutorials\":{\"" + std::string(TutorialProgress::kMaxBytes, 'z') + "\":1}}", "bytes, more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // The reset makes the next query load again. Deleting the preferences removes the text
        // kept by the previous case, which would otherwise still occupy the same key and push this
        // one to another.
        TutorialManager::ResetForTests();
        engine().prefs().DeleteAll();
        engine().prefs().SetString(TutorialManager::PREF_TUTORIAL_PROGRESS, c.stored);
        log_.Clear();

        // This query triggers the load, and with it the move of the damaged text and the fresh
        // start.
        EXPECT_FALSE(TutorialManager::HasSeenTutorial("zoom", 1));
        EXPECT_TRUE(TutorialManager::data().finishedTutorials.empty());
        EXPECT_EQ(engine().prefs().GetString(key), c.stored) << "kept aside whole";
        EXPECT_EQ(Stored(), kEmpty);
        const auto errors = log_.Messages(LogType::Error);
        // There must be exactly one error, and it has to give both the reason and the key under
        // which the old text can be found.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(key), std::string::npos) << errors[0];
    }
    // A second damaged text in the same second does not overwrite the first one kept.
    TutorialManager::ResetForTests();
    engine().prefs().SetString(TutorialManager::PREF_TUTORIAL_PROGRESS, "again");
    TutorialManager::Load();
    EXPECT_EQ(engine().prefs().GetString(key + "-2"), "again");
}

TEST_F(TutorialManagerTest, AStoredValueThatIsNotTextStartsEmptyWithAnError) {
    // A number under the key is a value of the wrong type, not a damaged text, and gets its own
    // message.
    engine().prefs().SetInt(TutorialManager::PREF_TUTORIAL_PROGRESS, 3);
    EXPECT_FALSE(TutorialManager::HasSeenTutorial("zoom", 1));
    EXPECT_EQ(Stored(), kEmpty);
    EXPECT_TRUE(log_.Contains("The stored tutorial progress is not text; starting an empty one", LogType::Error));
}

TEST_F(TutorialManagerTest, ResetDataForgetsCompletionsAndSaves) {
    auto zoom = Record("zoom");
    TutorialManager::CompleteTutorial(*zoom);
    // Asks once before the reset, so that an answer remembered from here would show up as stale
    // afterwards.
    ASSERT_TRUE(TutorialManager::HasSeenTutorial(*zoom));
    TutorialManager::ResetData();
    EXPECT_FALSE(TutorialManager::HasSeenTutorial(*zoom)) << "the cached count goes too";
    EXPECT_EQ(StoredOnDisk(), kEmpty);
}

}  // namespace
}  // namespace qm::testing
