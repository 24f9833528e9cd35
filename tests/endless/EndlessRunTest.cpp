/*
 * Plays whole endless runs without a screen: countdown, picks, penalties, time-out, result panel,
 * revive by ad, replay and the shake on holding. The fixture wires field, clock, result panel and
 * controller together as the game's scene would, and tests then tap through the controller or set
 * the clock directly. A tap goes from the controller's hit test to a picker and comes back as
 * score or lost time; when the clock reaches zero, the controller shows the result and the
 * leaderboard counts the play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/CustomMediation.h"
#include "endless/EndLessResultStage.h"
#include "endless/EndlessController.h"
#include "endless/EndlessLeaderBoard.h"
#include "endless/EndlessObjectPicker.h"
#include "endless/EndlessRenderObjectPicker.h"
#include "endless/EndlessTexts.h"
#include "endless/EndlessTimeCount.h"
#include "endless/EndlessWantedObjectDisplay.h"
#include "endless/PickerTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ads/AdsFixture.h"

namespace qm {
namespace {

using State = EndlessController::GameState;

TEST(EndlessTextsTest, NumbersAreWrittenAsTheScreensShowThem) {
    // Each number is one space and at least two digits, joined by " : ".
    EXPECT_EQ(endless_texts::Clock(75), " 01 :  15");
    EXPECT_EQ(endless_texts::Clock(5), " 00 :  05");
    EXPECT_EQ(endless_texts::Clock(600), " 10 :  00");
    // Scores are padded to four digits but never cut, so 12345 keeps all five.
    EXPECT_EQ(endless_texts::Score(57), "Scores :  0057");
    EXPECT_EQ(endless_texts::Score(12345), "Scores :  12345");
    EXPECT_EQ(endless_texts::HighScore(250), "Hight score :  0250");
    EXPECT_EQ(endless_texts::ScoreEffect(55), "Score: +55");
    // The minus sign comes with the number, while a gain gets its plus sign added.
    EXPECT_EQ(endless_texts::TimeEffect(-5), "Time: -5s");
    EXPECT_EQ(endless_texts::TimeEffect(30), "Time: +30s");
}

TEST(EndlessTextsTest, ScoreBandsOfTwoHundredFifty) {
    // The upper end belongs to its band: 250 is still in the first and 251 opens the second. A
    // score of 0 has no band of its own and is shown in the first.
    const std::pair<int, const char*> cases[] = {
        {0, "1 - 250"}, {1, "1 - 250"}, {250, "1 - 250"}, {251, "251 - 500"}, {1000, "751 - 1000"}, {1001, "1001 - 1250"},
    };
    for (const auto& [score, band] : cases) EXPECT_EQ(endless_texts::ScoreRank(score), band) << score;
}

// Ten pictures of two sizes in a small field, a 60 s run, and the run's panels as plain parts:
// enough to play picks, time-outs and revives by hand.
class EndlessRunTest : public testing::AdsTest {
protected:
    // The leaderboard is static, so it is reset here as well; tests count plays and compare the
    // best score from a fresh start.
    void SetUp() override {
        AdsTest::SetUp();
        EndlessLeaderBoard::ResetForTests();
        RegisterPickerTemplate(engine().templates());
    }
    void TearDown() override {
        EndlessLeaderBoard::ResetForTests();
        AdsTest::TearDown();
    }

    engine::Button* MakeButton(engine::GameObject& parent, const std::string& name) {
        auto* object = engine::GameObject::Create(name, &parent);
        object->AddComponent<engine::Image>();
        return object->AddComponent<engine::Button>();
    }

    void MakeRun(int time = 60) {
        auto* root = engine::GameObject::Create("Run");
        auto* group = engine::GameObject::Create("Group", root);
        field = root->AddComponent<EndlessRenderObjectPicker>();
        field->objectPickerGroup = group;
        field->bgSize = {6, 6};
        // A fixed seed gives the same places and pictures in each run.
        field->randomSeed = 7;
        EndlessStageData stage;
        stage.time = time;
        field->Setup(stage);
        std::vector<std::shared_ptr<const engine::Sprite>> pictures;
        // Five pictures are 60 pixels wide and five are 80, all 70 high. A replacement may not
        // exceed the first picture, so a picker that began with 60 can take only the other narrow
        // ones.
        for (int i = 0; i < 10; ++i)
            pictures.push_back(engine::Sprite::Create(nullptr, {0, 0, i < 5 ? 60.f : 80.f, 70}, {0.5f, 0.5f}, 100,
                                                      "Objects_" + std::to_string(i)));
        field->SetSprites(pictures);
        field->BuildField();

        clock = root->AddComponent<EndlessTimeCount>();
        auto* clockText = engine::GameObject::Create("Clock", root)->AddComponent<engine::Text>();
        auto* panel = engine::GameObject::Create("Countdown", root);
        auto* count = engine::GameObject::Create("Count", panel)->AddComponent<engine::Text>();
        clock->SetParts({clockText, nullptr, count});

        auto* panelObject = engine::GameObject::Create("Result", root);
        result = panelObject->AddComponent<EndLessResultStage>();
        // Panel and controller refer to each other, so both components exist before either gets
        // its parts.
        run = root->AddComponent<EndlessController>();
        EndLessResultStage::Parts r;
        r.panel = panelObject;
        r.textScore = engine::GameObject::Create("Score", panelObject)->AddComponent<engine::Text>();
        r.textHighScore = engine::GameObject::Create("Best", panelObject)->AddComponent<engine::Text>();
        r.revive = MakeButton(*panelObject, "Revive");
        r.playAgain = MakeButton(*panelObject, "Replay");
        r.home = MakeButton(*panelObject, "Home");
        r.controller = run;
        result->SetParts(r);
        revive = r.revive;

        auto* strip = engine::GameObject::Create("Strip", root);
        EndlessController::Parts parts;
        parts.wantedObjectGroup = strip;
        // The controller calls this when the strip needs another slot, with the slot's index. The
        // two empty parts are decorations that these tests do without.
        parts.makeWanted = [](engine::GameObject& g, int index) {
            auto* slot = engine::GameObject::Create("Wanted_" + std::to_string(index), &g);
            auto* item = engine::GameObject::Create("Item", slot)->AddComponent<engine::Image>();
            auto* wanted = slot->AddComponent<EndlessWantedObjectDisplay>();
            wanted->SetParts({item, nullptr, nullptr});
            return wanted;
        };
        parts.resultStage = result;
        parts.textScore = engine::GameObject::Create("ScoreText", root)->AddComponent<engine::Text>();
        parts.renderObject = field;
        parts.timeCount = clock;
        run->SetParts(std::move(parts));
        run->SetData(stage);
        // Init starts the countdown, so parts and stage data must be set before it.
        run->Init();
    }

    // Through the countdown (3, 2, 1, "Start !") to play.
    void Begin() {
        MakeRun();
        RunSeconds(3.6);
        // A failed ASSERT leaves only this helper and not the test that called it, so the first
        // failure in the log is the one to read.
        ASSERT_EQ(run->State(), State::Playing);
    }

    // Finds the first picker whose picture is wanted, or not wanted, at the moment of the call.
    // Ask again after each right pick, since both the field and the wanted names change. It
    // returns null when none fits.
    EndlessObjectPicker* PickerShowing(bool wanted) {
        const auto names = run->WantedNames();
        for (const auto& p : field->allObjPicker()) {
            if (!p) continue;
            const bool isWanted = std::find(names.begin(), names.end(), p->SpriteName()) != names.end();
            if (isWanted == wanted) return p.get();
        }
        return nullptr;
    }

    // Taps the picker at its centre, through the run's own hit test.
    void TapPicker(EndlessObjectPicker* picker) {
        ASSERT_NE(picker, nullptr);
        run->TapAt(picker->transform().position());
    }

    void PickRight() {
        TapPicker(PickerShowing(true));
        // One frame lets the effects of the pick settle, such as the removal of a picker, before
        // the next one is looked for.
        RunFrames(1);
    }

    // Waits for the wrong mark to go, as a player must.
    void CoolDown() { RunSeconds(EndlessController::kWrongMarkSeconds + 0.1); }

    // The scene owns these objects. The pointers are valid from MakeRun until TearDown, and a test
    // that restarts the fixture must call MakeRun or Begin again.
    EndlessRenderObjectPicker* field = nullptr;
    EndlessTimeCount* clock = nullptr;
    EndLessResultStage* result = nullptr;
    EndlessController* run = nullptr;
    engine::Button* revive = nullptr;
};

TEST_F(EndlessRunTest, CountdownComesBeforeTheFirstWantedObject) {
    MakeRun(75);
    EXPECT_EQ(run->State(), State::CountTimeBeforeStart);
    RunFrames(1);
    EXPECT_TRUE(run->WantedNames().empty());
    RunSeconds(3.3);
    EXPECT_TRUE(run->WantedNames().empty()) << "still on \"Start !\"";
    RunSeconds(0.3);
    EXPECT_EQ(run->State(), State::Playing);
    ASSERT_EQ(run->WantedNames().size(), 1u);
    // The full 75 seconds are still there, so the countdown takes no time from the run.
    EXPECT_EQ(clock->TimeSec(), 75);
}

TEST_F(EndlessRunTest, PicksScoreOrCostTime) {
    Begin();
    struct Case {
        const char* label;
        enum { Right, Wrong, Empty } tap;
        bool scores;
        int timeCost;
    };
    // The cases share one run, so each compares with the values read at its own start. The last
    // shows that a penalty does not block later picks for good.
    const Case cases[] = {
        {"a right pick scores the picked picture's points and costs no time", Case::Right, true, 0},
        {"a wrong pick costs five seconds", Case::Wrong, false, 5},
        {"a tap on empty space costs five seconds", Case::Empty, false, 5},
        {"right again after the cool-down", Case::Right, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const int scoreBefore = run->Score(), timeBefore = clock->TimeSec();
        int points = 0;
        if (c.tap == Case::Empty) {
            // Far outside the field of 6 by 6 units, so no picker can be hit.
            run->TapAt({-50, -50, 0});
        } else {
            EndlessObjectPicker* picker = PickerShowing(c.tap == Case::Right);
            ASSERT_NE(picker, nullptr);
            // Read before the tap, because a right pick may change the picture or remove the
            // picker.
            points = picker->Score();
            TapPicker(picker);
        }
        EXPECT_EQ(run->Score() - scoreBefore, c.scores ? points : 0);
        EXPECT_GE(points, c.tap == Case::Right ? 50 : 0);
        EXPECT_LE(points, 59);
        EXPECT_EQ(timeBefore - clock->TimeSec(), c.timeCost);
        EXPECT_EQ(run->isWrongClickCooldown(), c.timeCost > 0);
        // Without this wait the next case's tap would be ignored.
        CoolDown();
    }
}

TEST_F(EndlessRunTest, TapsDuringTheWrongMarkAreIgnored) {
    Begin();
    run->TapAt({-50, -50, 0});
    // Taken after the first penalty, so any further change would come from the two taps below.
    const int score = run->Score(), time = clock->TimeSec();
    PickRight();
    run->TapAt({-50, -50, 0});
    EXPECT_EQ(run->Score(), score);
    EXPECT_EQ(clock->TimeSec(), time);
}

TEST_F(EndlessRunTest, TheStripGrowsOnTheSixthAndFifteenthRightPick) {
    Begin();
    std::vector<size_t> sizes;
    // Right picks set no wrong mark, so they can follow each other without a wait.
    for (int i = 0; i < 20; ++i) {
        PickRight();
        sizes.push_back(run->WantedNames().size());
        // The new wanted objects are pictures of the field, never one wanted already.
        auto names = run->WantedNames();
        std::sort(names.begin(), names.end());
        // Sorting brings equal names together, so one look at neighbours finds any duplicate.
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    }
    // Index 4 is the state after the fifth pick. The strip holds one picture up to there, two from
    // the sixth pick and three from the fifteenth.
    EXPECT_EQ(sizes[4], 1u);
    EXPECT_EQ(sizes[5], 2u);
    EXPECT_EQ(sizes[13], 2u);
    EXPECT_EQ(sizes[14], 3u);
    EXPECT_EQ(sizes[19], 3u);
    EXPECT_EQ(run->correctAnwer(), 20);
}

TEST_F(EndlessRunTest, TheClockRunsOutIntoTheResultPanel) {
    Begin();
    PickRight();
    const int score = run->Score();
    clock->SetTimeSec(2);
    // The clock reaches zero after 2 seconds and the panel follows a little later, so at 2.2
    // seconds the run still counts as playing and at 2.8 it is over.
    RunSeconds(2.2);
    EXPECT_FALSE(result->showing()) << "the panel waits a moment after 00 : 00";
    EXPECT_EQ(run->State(), State::Playing);
    RunSeconds(0.6);
    EXPECT_TRUE(result->showing());
    EXPECT_EQ(run->State(), State::Timeout);
    EXPECT_EQ(EndlessLeaderBoard::NumberPlay(), 1);
    EXPECT_EQ(EndlessLeaderBoard::HightScore(), score);
    // Taps after the time-out do nothing.
    run->TapAt({-50, -50, 0});
    EXPECT_EQ(clock->TimeSec(), 0);
}

TEST_F(EndlessRunTest, AWrongPickWithFiveSecondsLeftEndsTheRunAtOnce) {
    Begin();
    // The penalty of five seconds uses up exactly what is left. Here the panel opens within the
    // tap, without the short wait that follows a clock running out by itself.
    clock->SetTimeSec(5);
    TapPicker(PickerShowing(false));
    EXPECT_TRUE(result->showing());
    EXPECT_EQ(run->State(), State::Timeout);
    EXPECT_LE(clock->TimeSec(), 0);
    // The stopped clock does not raise a second time-out.
    RunSeconds(2);
    EXPECT_EQ(EndlessLeaderBoard::NumberPlay(), 1);
}

TEST_F(EndlessRunTest, TheBestScoreIsNeverLowered) {
    // One right pick brings at most 59 points, far below this best score.
    EndlessLeaderBoard::SetHightScore(900);
    Begin();
    PickRight();
    clock->SetTimeSec(0);
    EXPECT_EQ(EndlessLeaderBoard::HightScore(), 900);
}

// A revive is granted for an earned reward only, once per run.
TEST_F(EndlessRunTest, ReviveOnlyForAnEarnedRewardAndOnce) {
    struct Case {
        const char* label;
        testing::Fill fill;
        bool revived;
    };
    const Case cases[] = {
        {"earned", testing::Fill::Fills, true},
        {"closed before the reward", testing::Fill::Cancels, false},
        {"no ad to show", testing::Fill::NoFill, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs its own engine, ads and run, because a revive is spent once used. The
        // pairs stay balanced with the SetUp and TearDown of the test framework.
        TearDown();
        SetUp();
        AddNetwork(AD_NETWORK::GoogleAdmob);
        Start();
        // The network must be added and started before its answer can be set, and the answer must
        // be set before an ad is asked for.
        net(AD_NETWORK::GoogleAdmob).fill = c.fill;
        Begin();
        // Setting the clock to zero raises the time-out within the call, so the panel can be
        // checked without running a frame.
        clock->SetTimeSec(0);
        ASSERT_TRUE(result->showing());
        ASSERT_TRUE(revive->gameObject().activeSelf());
        result->OnClickRevive();
        // A second tap while the ad is up asks for nothing more.
        result->OnClickRevive();
        RunSeconds(3);
        EXPECT_EQ(result->showing(), !c.revived);
        // An ad closed early or not found leaves the player on the result panel, with the run
        // still over.
        if (!c.revived) {
            EXPECT_EQ(run->State(), State::Timeout);
            continue;
        }
        EXPECT_EQ(clock->TimeSec(), EndlessController::kReviveSeconds);
        RunSeconds(1);
        EXPECT_EQ(run->State(), State::Playing);
        // One reward entry in the journal for two taps shows that the second did not ask for
        // another ad.
        EXPECT_EQ(std::count_if(journal_.begin(), journal_.end(),
                                [](const std::string& j) { return j.find("Reward") != std::string::npos; }),
                  1);
        // The second time-out offers no revive, and tapping it anyway grants nothing.
        clock->SetTimeSec(0);
        EXPECT_TRUE(result->showing());
        EXPECT_FALSE(revive->gameObject().activeSelf());
        result->OnClickRevive();
        RunSeconds(3);
        EXPECT_TRUE(result->showing());
        // Each time-out counts as a play, so a revived run counts twice.
        EXPECT_EQ(EndlessLeaderBoard::NumberPlay(), 2);
    }
}

TEST_F(EndlessRunTest, TheClockStandsStillWhileTheGameIsFrozenOrPaused) {
    struct Case {
        const char* label;
        bool frozen;  // game time stopped, as under a full-screen ad
        bool paused;  // the clock held, as while the shop is open
    };
    const Case cases[] = {{"game time frozen", true, false}, {"clock paused", false, true}};
    // The two ways of stopping are tried apart, since the clock must obey each of them alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Begin();
        RunSeconds(0.5);
        const int before = clock->TimeSec();
        if (c.frozen) engine().time().SetTimeScale(0);
        if (c.paused) clock->ToggleCountTime(true);
        RunSeconds(3);
        EXPECT_EQ(clock->TimeSec(), before);
        // Both are set back in each case; for the one that was not used this changes nothing. The
        // clock then goes on from where it stood and does not make up the 3 seconds.
        engine().time().SetTimeScale(1);
        clock->ToggleCountTime(false);
        RunSeconds(2);
        EXPECT_EQ(clock->TimeSec(), before - 2);
    }
}

TEST_F(EndlessRunTest, ReplayAsksForANewRunOnceHoweverOftenItIsTapped) {
    Begin();
    int replays = 0;
    // The connection ends with the test, before the counter it refers to goes out of scope.
    engine::ScopedConnection counted = run->playAgain.Connect([&] { ++replays; });
    clock->SetTimeSec(0);
    ASSERT_TRUE(result->showing());
    // The first choice closes the panel and wins, so neither the second replay nor Home has an
    // effect.
    result->ClickPlayAgain();
    result->ClickPlayAgain();
    result->ClickHome();
    RunSeconds(1);
    EXPECT_EQ(replays, 1);
    EXPECT_FALSE(result->showing());
}

// Leaving the result panel shows an interstitial first when one is due, for its own placement.
TEST_F(EndlessRunTest, TheWaysOutOfTheResultPanelAskForTheirInterstitial) {
    struct Case {
        const char* label;
        bool replay;
        const char* request;
    };
    // The number is the placement passed to the network: 12 for Replay and 11 for Home.
    const Case cases[] = {
        {"Replay", true, "GoogleAdmob.RequestInterstitialNoShow(12)"},
        {"Home", false, "GoogleAdmob.RequestInterstitialNoShow(11)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        AddNetwork(AD_NETWORK::GoogleAdmob);
        Start();
        Begin();
        int replays = 0;
        engine::ScopedConnection counted = run->playAgain.Connect([&] { ++replays; });
        clock->SetTimeSec(0);
        // Starting the ads and the run may already have left entries, so the journal is emptied to
        // make the first one the request from the panel.
        journal_.clear();
        if (c.replay) result->ClickPlayAgain();
        else result->ClickHome();
        RunSeconds(1);
        ASSERT_FALSE(journal_.empty());
        EXPECT_EQ(journal_.front(), c.request);
        // Home must not start a new run, so the signal stays silent there.
        EXPECT_EQ(replays, c.replay ? 1 : 0);
    }
}

TEST_F(EndlessRunTest, HoldingShakesThePickersAndReleasingCalmsThem) {
    Begin();
    // Looks at each picker, because a single resting one would tell the player which pictures take
    // part in the shake.
    auto allShaking = [this] {
        for (const auto& p : field->allObjPicker())
            if (!p->shakeTweener().IsActive()) return false;
        return true;
    };
    PointerDown(300, 300);
    // After 0.2 seconds the press is still a tap, and after 0.5 in all it is a hold, so the limit
    // lies between the two.
    RunSeconds(0.2);
    EXPECT_FALSE(run->isShakeObjectPicker()) << "a short press is no hold";
    RunSeconds(0.3);
    EXPECT_TRUE(run->isShakeObjectPicker());
    EXPECT_TRUE(allShaking());
    PointerUp(300, 300);
    RunFrames(1);
    EXPECT_FALSE(run->isShakeObjectPicker());
    // A drag shakes at once.
    PointerDown(300, 300);
    RunFrames(1);
    // Moves 40 pixels after a single frame, much too soon for a hold, so only the movement can
    // have started the shake.
    PointerMove(340, 300);
    RunFrames(1);
    EXPECT_TRUE(run->isShakeObjectPicker());
    // Lifts the pointer again, so the test does not end with a finger still down.
    PointerUp(340, 300);
    RunFrames(1);
}

}  // namespace
}  // namespace qm
