/*
 * Checks the loading screen that can be called from anywhere: it is built from a registered
 * template when first needed, kept for later calls and built again if its object was destroyed. A
 * missing or unsuitable template leaves it uninitialized with an error in the log. The tests go
 * through static calls, then look at the cached screen and the captured log.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/storage/Templates.h"
#include "framework/ILoadingScreen.h"
#include "framework/LoadingAnywhere.h"
#include "framework/LoadingScreenByTheme.h"
#include "framework/LoadingScreenTemplate.h"
#include "framework/ScreenByTheme.h"
#include "services/ThemeManager.h"
#include "tests/support/HeadlessTest.h"

namespace qm::testing {
namespace {

// LoadingAnywhere and ThemeManager keep static state that outlives a test, so both are reset
// before and after each one, while the base fixture is still set up.
class LoadingAnywhereTest : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ThemeManager::ResetForTests();
        LoadingAnywhere::ResetForTests();
    }
    void TearDown() override {
        LoadingAnywhere::ResetForTests();
        ThemeManager::ResetForTests();
        HeadlessTest::TearDown();
    }
};

TEST_F(LoadingAnywhereTest, WithoutTheTemplateShowAndHideLogAndDoNothing) {
    // Hide comes first to show that it only logs when nothing was built; Show then tries the
    // template and names its path in the error.
    LoadingAnywhere::Hide();
    EXPECT_TRUE(log_.Contains("Loading Screen hasn't been initialized", engine::LogType::Error));
    LoadingAnywhere::Show();
    EXPECT_FALSE(LoadingAnywhere::isInitialized());
    EXPECT_EQ(LoadingAnywhere::loadingScreenCached(), nullptr);
    EXPECT_TRUE(log_.Contains("LoadingScreen/LoadingScreenByTheme", engine::LogType::Error));
    RunFrames(3);
    LoadingAnywhere::Hide();
    // Registered later, the template is used on the next Show.
    RegisterLoadingScreenTemplate(engine());
    LoadingAnywhere::Show();
    EXPECT_TRUE(LoadingAnywhere::isInitialized());
}

TEST_F(LoadingAnywhereTest, ATemplateWithoutALoadingScreenIsRefused) {
    // The template is found and yields an object, but one with no loading screen component, so
    // nothing may be cached.
    engine().templates().Register(LoadingAnywhere::TemplatePath(), [](engine::GameObject* parent) {
        return engine::GameObject::Create("NotALoadingScreen", parent);
    });
    LoadingAnywhere::Show();
    EXPECT_FALSE(LoadingAnywhere::isInitialized());
    EXPECT_TRUE(log_.Contains("carries no loading screen", engine::LogType::Error));
}

TEST_F(LoadingAnywhereTest, BuildsTheThemedScreenOnceAndReusesIt) {
    RegisterLoadingScreenTemplate(engine());
    EXPECT_EQ(LoadingAnywhere::TemplatePath(), "LoadingScreen/LoadingScreenByTheme");
    // Init builds without showing, which gives a pointer to compare with the one after Show: equal
    // pointers prove that Show did not build a second screen.
    LoadingAnywhere::Init();
    ILoadingScreen* screen = LoadingAnywhere::loadingScreenCached();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->ScreenObject().activeSelf()) << "made switched off";

    LoadingAnywhere::Show();
    EXPECT_EQ(LoadingAnywhere::loadingScreenCached(), screen);
    EXPECT_TRUE(screen->ScreenObject().activeSelf());
    // The picture list is not part of the interface, so the test needs the concrete type; the cast
    // gives null if the template builds another kind.
    auto* themed = dynamic_cast<LoadingScreenByTheme*>(screen);
    ASSERT_NE(themed, nullptr);
    ASSERT_NE(themed->currentScreen(), nullptr);
    EXPECT_EQ(themed->currentScreen()->ThemeId(), "default");
    // Every shipped theme has at least two pictures, baked or painted.
    for (const char* theme : {"default", "christmas", "halloween"}) {
        int count = 0;
        // A null entry in the list counts as zero, as the check on s guards the theme lookup.
        for (auto& s : themed->screens()) count += s && s->ThemeId() == theme ? 1 : 0;
        EXPECT_GE(count, 2) << theme;
    }

    LoadingAnywhere::Hide();
    // Hiding takes time: the minimum showing must pass and the hide animation run before the
    // object goes off, so an immediate check would fail.
    EXPECT_TRUE(RunUntil([&] { return !screen->ScreenObject().activeSelf(); }, 180));
    LoadingAnywhere::Show();
    EXPECT_EQ(LoadingAnywhere::loadingScreenCached(), screen) << "one screen per run";
}

TEST_F(LoadingAnywhereTest, ADestroyedScreenIsMadeAgain) {
    RegisterLoadingScreenTemplate(engine());
    LoadingAnywhere::Show();
    ILoadingScreen* screen = LoadingAnywhere::loadingScreenCached();
    ASSERT_NE(screen, nullptr);
    engine::GameObject::Destroy(&screen->ScreenObject());
    // Lets the destruction take effect. From here on the local screen pointer must not be used;
    // the cache has to answer null by itself.
    RunFrames(1);
    EXPECT_EQ(LoadingAnywhere::loadingScreenCached(), nullptr);
    LoadingAnywhere::Show();
    EXPECT_NE(LoadingAnywhere::loadingScreenCached(), nullptr);
    EXPECT_TRUE(log_.Contains("destroyed", engine::LogType::Error));
}

TEST_F(LoadingAnywhereTest, MinimumLoadTimeRejectsNonsense) {
    EXPECT_FLOAT_EQ(LoadingAnywhere::MinimumLoadTime(), 1.0f);
    LoadingAnywhere::SetMinimumLoadTime(2.5f);
    EXPECT_FLOAT_EQ(LoadingAnywhere::MinimumLoadTime(), 2.5f);
    // NaN compares false with everything, so a plain "less than zero" test would let it through.
    // Both values must leave the earlier 2.5 in place.
    for (float bad : {-1.f, std::numeric_limits<float>::quiet_NaN()}) {
        LoadingAnywhere::SetMinimumLoadTime(bad);
        EXPECT_FLOAT_EQ(LoadingAnywhere::MinimumLoadTime(), 2.5f);
    }
    LoadingAnywhere::ResetForTests();
    EXPECT_FLOAT_EQ(LoadingAnywhere::MinimumLoadTime(), 1.0f);
}

}  // namespace
}  // namespace qm::testing
