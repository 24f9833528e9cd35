/*
 * Runs the tween shortcuts for UI and sprite components and checks the values they leave behind.
 * The first test lets several tweens share one object, which shows that each changes just its own
 * property. The second ends tweens from outside, by target or by destroying the component they
 * drive.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

using ComponentTweenTest = testing::HeadlessTest;

TEST_F(ComponentTweenTest, FadesFillsAndAnchorMovesReachTheirEnds) {
    auto* go = GameObject::Create("panel");
    auto* rect = go->AddComponent<RectTransform>();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = go->AddComponent<Image>();
    auto* world = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    image->SetColor(Color::Red());
    image->SetFillAmount(0);
    Tween::Fade(*group, 0.f, 0.5f).SetEase(EaseType::linear);
    Tween::Fade(*image, 0.25f, 0.5f);
    Tween::Fade(*world, 0.f, 0.5f);
    Tween::Fill(*image, 1.f, 0.5f).SetEase(EaseType::linear);
    Tween::AnchorMove(*rect, {100, -40}, 0.5f).SetEase(EaseType::linear);
    // 0.25 s is half of each tween. Only those set to linear are checked here, since the others
    // run on the default ease and needn't be at their middle value.
    RunFrames(15);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-2f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-2f);
    EXPECT_NEAR(rect->anchoredPosition().x, 50.f, 0.5f);
    RunFrames(20);
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(image->color(), Color::Red().WithAlpha(0.25f));  // only alpha changes
    EXPECT_EQ(world->color().a, 0.f);
    EXPECT_EQ(image->fillAmount(), 1.f);
    EXPECT_EQ(rect->anchoredPosition(), Vec2(100, -40));
}

TEST_F(ComponentTweenTest, KillTargetFindsTweensByComponentOrObjectAndDestroyEndsThem) {
    auto* go = GameObject::Create("panel");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = go->AddComponent<Image>();
    Tween::Fade(*group, 0.f, 1.f);
    // The tween was made on the CanvasGroup but is found through the object that owns it.
    EXPECT_EQ(engine().tweens().KillTarget(go), 1);
    auto fade = Tween::Fade(*image, 0.f, 1.f);
    RunFrames(5);
    // Destroys the component alone; its object lives on, yet the tween still has to end.
    GameObject::Destroy(image);
    RunFrames(2);
    EXPECT_FALSE(fade.IsActive());
    // Still 1, because this fade was killed before a single frame ran.
    EXPECT_EQ(group->alpha(), 1.f);
}

}  // namespace
}  // namespace engine
