#include <gtest/gtest.h>

#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine/uiinput/UiFixture.h"

namespace engine {
namespace {

// A 400 x 600 viewport at (100, 400) over a 400 x 1800 content list, resting at its top.
class ScrollTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* view = Box("Viewport", nullptr, {100, 400, 400, 600});
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        contentGo = Box("Content", view, {0, -1200, 400, 1800}, false);
        scroll->SetContent(contentGo->GetComponent<RectTransform>());
        scroll->SetHorizontal(false);
        RunFrames(1);
    }
    float y() const { return scroll->verticalNormalizedPosition(); }

    ScrollRect* scroll = nullptr;
    GameObject* contentGo = nullptr;
};

TEST_F(ScrollTest, ADragOverAButtonScrollsInsteadOfClicking) {
    auto* button = Box("Button", contentGo, {50, 1400, 300, 100})->AddComponent<Button>();
    int clicks = 0;
    auto c = button->onClick.Connect([&] { ++clicks; });
    EXPECT_FLOAT_EQ(y(), 1.f);

    Drag({300, 650}, {300, 950});  // finger up 300 px: the list shows further down
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPointerDown());
    EXPECT_LT(y(), 0.76f);
    EXPECT_GT(scroll->velocity().y, 0.f);

    // A plain tap on the same button still clicks once the list has settled.
    RunSeconds(6);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0.f);
    scroll->SetVerticalNormalizedPosition(1);
    const Rect r = button->GetComponent<RectTransform>()->ScreenPixelRect();
    Click({r.x + r.width / 2, kScreenHeight - (r.y + r.height / 2)});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, MovementTypesTreatOverscrollDifferently) {
    struct Case {
        MovementType type;
        // Normalized position while held past the top. The drag starts with the first 30 px
        // step (past the threshold), so the finger pulls the content 270 px = 0.225.
        float minDuring, maxDuring;
        float after;                 // a second after release
    };
    const Case cases[] = {
        {MovementType::Clamped, 1.f, 1.f, 1.f},
        {MovementType::Elastic, 1.01f, 1.2f, 1.f},
        {MovementType::Unrestricted, 1.225f, 1.225f, 1.225f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        scroll->SetMovementType(c.type);
        scroll->SetInertia(false);
        scroll->SetVerticalNormalizedPosition(1);
        RunFrames(1);
        Drag({300, 900}, {300, 600}, 10, false);  // finger down 300 px: past the top
        EXPECT_GE(y(), c.minDuring - 1e-3f);
        EXPECT_LE(y(), c.maxDuring + 1e-3f);
        Up({300, 600});
        RunSeconds(1);
        EXPECT_NEAR(y(), c.after, 1e-3f);
    }
}

TEST_F(ScrollTest, InertiaCarriesOnAndDecelerates) {
    scroll->SetMovementType(MovementType::Clamped);
    Drag({300, 500}, {300, 800}, 5);
    const float atRelease = y();
    const float speed = scroll->velocity().y;
    ASSERT_GT(speed, 0.f);
    RunFrames(3);
    EXPECT_LT(y(), atRelease);
    EXPECT_LT(scroll->velocity().y, speed);
    RunSeconds(4);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0.f);
    EXPECT_GE(y(), 0.f);  // clamped at the bottom at worst
}

TEST_F(ScrollTest, WheelNormalizedPositionAndValueChanged) {
    scroll->SetMovementType(MovementType::Clamped);
    std::vector<Vec2> changes;
    auto c = scroll->onValueChanged.Connect([&](Vec2 p) { changes.push_back(p); });

    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.position = {300, kScreenHeight - 700};
    wheel.wheelSteps = -3;  // towards the user: further down the list
    Feed(wheel);
    RunFrames(1);
    EXPECT_NEAR(y(), 1 - 3 * scroll->scrollSensitivity() / 1200.f, 1e-4f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes.back().y, y(), 1e-4f);

    wheel.wheelSteps = 10;  // far past the top: clamped
    Feed(wheel);
    RunFrames(1);
    EXPECT_FLOAT_EQ(y(), 1.f);

    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(y(), 0.25f, 1e-4f);
    EXPECT_NEAR(contentGo->GetComponent<RectTransform>()->anchoredPosition().y, -300.f, 1e-2f);
}

TEST_F(ScrollTest, AScrollbarFollowsTheListAndMovesIt) {
    auto* barGo = Box("Scrollbar", nullptr, {520, 400, 40, 600});
    auto* handle = Box("Handle", barGo, {0, 0, 0, 0})->GetComponent<RectTransform>();
    auto* bar = barGo->AddComponent<Scrollbar>();
    bar->SetHandleRect(handle);
    scroll->SetVerticalScrollbar(bar);
    scroll->SetMovementType(MovementType::Clamped);
    scroll->SetInertia(false);
    RunFrames(1);
    EXPECT_NEAR(bar->size(), 1 / 3.f, 1e-4f);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
    EXPECT_NEAR(handle->anchorMin().y, 2 / 3.f, 1e-4f);

    Drag({300, 500}, {300, 830}, 11);  // 300 px after the first step: a quarter of the way down
    EXPECT_NEAR(bar->value(), 0.75f, 1e-3f);

    Down({540, 410});  // the bottom of the track
    Up({540, 410});
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
    EXPECT_NEAR(y(), 0.f, 1e-4f);
}

}  // namespace
}  // namespace engine
