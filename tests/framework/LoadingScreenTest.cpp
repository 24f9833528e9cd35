/*
 * Checks the timing and picture choice of the loading screens: how long they stay up, how the bar
 * moves, what a repeated Show or Hide does and which picture appears. The fixture assembles a
 * LoadingScreenByTheme by hand with a short hide animation, and the tests step the engine frame by
 * frame and compare real time and bar progress with worked-out values. The last two tests build
 * the plain and the random screen on their own objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/LoadingAnywhere.h"
#include "framework/LoadingScreen.h"
#include "framework/LoadingScreenByTheme.h"
#include "framework/LoadingScreenRandom.h"
#include "framework/ScreenByTheme.h"
#include "framework/UIAnim.h"
#include "services/ThemeManager.h"
#include "tests/support/HeadlessTest.h"

namespace qm::testing {
namespace {

// The unit of the time tolerances: 2.5 frames are about 0.042 s.
constexpr float kFrame = 1.f / 60.f;
constexpr float kHideAnim = 0.3f;

// A themed loading screen made by hand: two Christmas pictures and one default picture,
// with theme records for "default" and "christmas" in a temporary assets folder.
class LoadingScreenTest : public engine::testing::HeadlessTest {
  protected:
    void Configure(engine::EngineConfig& config) override {
        std::filesystem::create_directories(assets_.path() / "Themes");
        for (const char* theme : {"default", "christmas"})
            std::ofstream(assets_.path() / "Themes" / (std::string(theme) + ".json"))
                << R"({"name": ")" << theme << R"(", "spriteAtlasPaths": ["UI"]})";
        config.assetsDir = assets_.str();
    }
    void SetUp() override {
        HeadlessTest::SetUp();
        ThemeManager::ResetForTests();
        LoadingAnywhere::ResetForTests();
        root_ = engine::GameObject::Create("Loading");
        screen_ = root_->AddComponent<LoadingScreenByTheme>();
        // Must be made before any picture, since AddPicture hangs pictures under the root's first
        // child, and that has to be the object the hide animation works on.
        auto* group = engine::GameObject::Create("Group", root_);
        anim_ = group->AddComponent<UIAnim>();
        anim_->SetTimeDuration(kHideAnim);
        screen_->SetUiAnim(anim_);
        AddPicture("christmas");
        AddPicture("christmas");
        AddPicture("default");
        // Switched off last, so each test starts from a hidden screen and Show has to turn it on.
        root_->SetActive(false);
    }
    void TearDown() override {
        ThemeManager::ResetForTests();
        LoadingAnywhere::ResetForTests();
        HeadlessTest::TearDown();
    }
    // Adds a picture with a bar of its own. pictures_ keeps the order of adding, which the
    // fallback test relies on when it expects the first one.
    ScreenByTheme* AddPicture(const std::string& theme) {
        auto* object = engine::GameObject::Create(theme, root_->child(0));
        auto* picture = object->AddComponent<ScreenByTheme>();
        picture->SetThemeId(theme);
        auto* bar = engine::GameObject::Create("Bar", object)->AddComponent<engine::Slider>();
        picture->SetSlider(bar);
        screen_->AddScreen(picture);
        pictures_.push_back(picture);
        return picture;
    }
    float Now() { return engine().time().realtimeSinceStartup(); }
    bool Up() { return root_->activeSelf(); }

    engine::testing::TempDir assets_;
    engine::GameObject* root_ = nullptr;
    LoadingScreenByTheme* screen_ = nullptr;
    UIAnim* anim_ = nullptr;
    std::vector<ScreenByTheme*> pictures_;
};

TEST_F(LoadingScreenTest, HideSoonAfterShowWaitsForTheMinimumThenAnimatesOut) {
    screen_->Show();
    const float shownAt = Now();
    RunSeconds(0.2);
    screen_->Hide();
    ASSERT_NE(screen_->currentScreen(), nullptr);
    // The bar speeds up as soon as Hide is asked for, although the screen itself still has to
    // wait.
    EXPECT_TRUE(screen_->currentScreen()->FastFill());

    // 0.2 + 0.7 is 0.9 s since Show, just short of the one-second minimum.
    RunSeconds(0.7);
    EXPECT_TRUE(Up());
    EXPECT_TRUE(anim_->isShown()) << "the hide animation must wait for the minimum time";

    ASSERT_TRUE(RunUntil([&] { return !anim_->isShown(); }));
    // The minimum counts from Show, not from Hide; counted from Hide, this would come out at about
    // 1.2 s.
    EXPECT_NEAR(Now() - shownAt, 1.0f, 2.5f * kFrame);
    EXPECT_TRUE(Up()) << "the screen stays on while it fades";
    const float hideStarted = Now();
    ASSERT_TRUE(RunUntil([&] { return !Up(); }));
    EXPECT_NEAR(Now() - hideStarted, kHideAnim, 2.5f * kFrame);
    EXPECT_EQ(screen_->currentScreen(), nullptr);
}

TEST_F(LoadingScreenTest, ALateHideStillPlaysTheAnimationAndAHiddenScreenIgnoresHide) {
    screen_->Show();
    // Past the one-second minimum, so nothing is left to wait for when Hide comes.
    RunSeconds(1.5);
    screen_->Hide();
    screen_->Hide();  // a second request while hiding changes nothing
    ASSERT_TRUE(RunUntil([&] { return !Up(); }));
    // On a screen that is already off, Hide must not start a new hiding that would never be asked
    // to end.
    screen_->Hide();
    RunFrames(2);
    EXPECT_FALSE(Up());
    EXPECT_FALSE(screen_->hiding());
}

TEST_F(LoadingScreenTest, PicksAmongThePicturesOfTheCurrentThemeAtRandom) {
    ThemeManager::SetTheme("christmas", false);
    // Makes sure the theme was really taken; otherwise the picks below would come from the default
    // pictures.
    ASSERT_EQ(ThemeManager::CurrentThemeName(), "christmas");
    std::set<ScreenByTheme*> seen;
    // With two pictures picked evenly, 40 rounds that all give the same one have a chance of about
    // 2 in 10^12, so the test does not fail by bad luck.
    for (int i = 0; i < 40; ++i) {
        screen_->Show();
        RunFrames(1);
        ScreenByTheme* current = screen_->currentScreen();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->ThemeId(), "christmas");
        // Show is repeated without a Hide, so each one has to switch off the picture of the round
        // before.
        int on = 0;
        for (auto* p : pictures_) on += p->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(on, 1) << "exactly one picture shows";
        seen.insert(current);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LoadingScreenTest, AThemeWithoutPicturesFallsBackToTheFirstWithAnError) {
    auto* first = pictures_[0];
    // Retags every picture, so the current theme, "default", matches none of them.
    for (auto* p : pictures_) p->SetThemeId("halloween");
    screen_->Show();
    EXPECT_EQ(screen_->currentScreen(), first);
    EXPECT_TRUE(log_.Contains("Don't have screen loading avaliable for theme default",
                              engine::LogType::Error));
}

TEST_F(LoadingScreenTest, TheBarCreepsToNinetyThenRunsToTheEndOnceHidden) {
    ThemeManager::SetTheme("christmas", false);
    screen_->Show();
    ScreenByTheme* picture = screen_->currentScreen();
    ASSERT_NE(picture, nullptr);
    RunFrames(90);
    // 90 frames at 0.005 each make 0.45; the tolerance allows for one step more or less.
    EXPECT_NEAR(picture->progress(), 0.45f, 0.006f);  // a fixed step per frame
    RunFrames(200);
    // 290 steps would add up to 1.45, so the bar has to be held at 0.9 until Hide.
    EXPECT_FLOAT_EQ(picture->progress(), 0.9f);
    screen_->Hide();
    RunFrames(5);
    // Covering the last 0.1 in five frames takes at least 0.02 a frame, four times the creeping
    // step.
    EXPECT_NEAR(picture->progress(), 1.0f, 1e-4f);
}

TEST_F(LoadingScreenTest, ASecondShowRestartsTheBarAndCancelsAPendingHide) {
    ThemeManager::SetTheme("christmas", false);
    screen_->Show();
    RunFrames(60);
    screen_->Hide();
    // Hide was asked for after about 1.0 s and its animation lasts 0.3 s, so ten frames (0.17 s)
    // later it is still under way when the second Show cuts in.
    RunFrames(10);
    screen_->Show();
    ScreenByTheme* picture = screen_->currentScreen();
    ASSERT_NE(picture, nullptr);
    // No frame has run since Show, so the restart must happen inside the call itself.
    EXPECT_FLOAT_EQ(picture->progress(), 0);
    EXPECT_FALSE(picture->FastFill());
    EXPECT_FALSE(screen_->hiding());
    // Longer than the 1.3 s that the minimum and the hide animation take together, so a hide that
    // was not cancelled would have switched the screen off by now.
    RunSeconds(2);
    EXPECT_TRUE(Up()) << "the earlier hide must not switch the new showing off";
    // The timer starts over with the second Show; counted from the first it would read about 3.2
    // s.
    EXPECT_NEAR(picture->TimerLoad(), 2.0f, 2 * kFrame);
}

TEST_F(LoadingScreenTest, KeepsItsPaceWhenGameTimeStops) {
    screen_->Show();
    // With game time frozen, both the minimum and the animation have to run on real time: 1.0 +
    // 0.3 s, about 78 frames.
    engine().time().SetTimeScale(0);
    screen_->Hide();
    EXPECT_TRUE(RunUntil([&] { return !Up(); }, 120));
}

// The two simpler screens behind the same interface.
TEST_F(LoadingScreenTest, PlainScreenStaysForTheMinimumAndReportsItsBar) {
    auto* object = engine::GameObject::Create("Plain");
    auto* plain = object->AddComponent<LoadingScreen>();
    auto* bar = engine::GameObject::Create("Bar", object)->AddComponent<engine::Slider>();
    plain->SetLoadingBar(bar);
    // Used through the interface from here on, as callers that don't know the concrete screen
    // would do.
    ILoadingScreen& screen = *plain;
    screen.Show();
    screen.SetProgress(0.4f);
    EXPECT_FLOAT_EQ(screen.GetProgress(), 0.4f);
    const float shownAt = Now();
    screen.Hide();
    ASSERT_TRUE(RunUntil([&] { return !object->activeSelf(); }));
    // No UIAnim was set on this screen, so it goes off right at the minimum, without a further 0.3
    // s.
    EXPECT_NEAR(Now() - shownAt, 1.0f, 2.5f * kFrame);
}

TEST_F(LoadingScreenTest, RandomScreenShowsOneGroupAndFillsItsBar) {
    auto* object = engine::GameObject::Create("Random");
    auto* random = object->AddComponent<LoadingScreenRandom>();
    auto* bar = engine::GameObject::Create("Bar", object)->AddComponent<engine::Slider>();
    random->SetLoadingBar(bar);
    auto* anim = object->AddComponent<UIAnim>();
    anim->SetTimeDuration(kHideAnim);
    random->SetUiAnim(anim);
    std::vector<engine::GameObject*> groups;
    for (int i = 0; i < 3; ++i) {
        groups.push_back(engine::GameObject::Create("Group" + std::to_string(i), object));
        random->AddDisplayGroup(groups.back());
    }
    std::set<engine::GameObject*> seen;
    // Shows without running frames, so each choice must be complete when Show returns. With three
    // groups picked evenly, missing one in 60 rounds has a chance of about 1 in 10^10.
    for (int i = 0; i < 60; ++i) {
        random->Show();
        int on = 0;
        for (auto* g : groups) on += g->activeSelf() ? 1 : 0;
        EXPECT_EQ(on, 1);
        seen.insert(random->currentGroup());
    }
    EXPECT_EQ(seen.size(), 3u);
    RunFrames(60);
    // Each Show starts the bar again, so only the 60 frames since the last one count: 60 * 0.005 =
    // 0.3.
    EXPECT_NEAR(random->GetProgress(), 0.3f, 0.006f);
    const float hideAt = Now();
    random->Hide();
    int frames = 0;
    // The comma operator counts every check and then yields the condition. One check fewer is
    // taken as the number of steps, so 18 checks would give 0.3 + 0.02 * 17 = 0.64.
    ASSERT_TRUE(RunUntil([&] { return ++frames, !object->activeSelf(); }));
    // Fast steps from the moment hiding was asked for.
    EXPECT_NEAR(random->GetProgress(), std::min(1.0f, 0.3f + 0.02f * (frames - 1)), 0.03f);
    // The 60 frames since the last Show have used up the one-second minimum, so 1.0 - 1.0 + 0.3
    // leaves just the hide animation.
    EXPECT_NEAR(Now() - hideAt, 1.0f - 60 * kFrame + kHideAnim, 3 * kFrame);
}

}  // namespace
}  // namespace qm::testing
