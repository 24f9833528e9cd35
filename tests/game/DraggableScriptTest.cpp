/*
 * Drives one draggable piece with synthetic pointer input in a headless world and checks where it
 * ends up. SetUp places a camera, puts a 2x2 collider at the origin and connects to the script's
 * two signals. The tests send gestures through Drag, then read the position, the recorded
 * threshold values and the return count, which keep accumulating for the length of a test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/DraggableScript.h"
#include "tests/support/HeadlessTest.h"

namespace qm {
namespace {

class DraggableScriptTest : public engine::testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -10});
        camera_ = cameraObject->AddComponent<engine::Camera>();
        camera_->SetOrthographicSize(9.6f);
        auto* object = engine::GameObject::Create("Piece");
        object->transform().SetPosition({0, 0, 0});
        object->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
        drag_ = object->AddComponent<DraggableScript>();
        drag_->scaleWhenPickedUp = true;
        connections_.emplace_back(drag_->onDragReachThreshold.Connect([this](bool v) { thresholds_.push_back(v); }));
        connections_.emplace_back(drag_->onReturnToOriginalPos.Connect([this] { ++returns_; }));
    }
    // Screen pixels (top-left origin) of a world point.
    engine::Vec2 Px(float x, float y) const { return camera_->WorldToPixel({x, y}); }
    // Presses, moves in five equal steps with a frame after each, then releases, so the script
    // sees the movement spread over frames. From x 0 to 100 the moves land on 20, 40, 60, 80 and
    // 100, and the release repeats the last point.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        PointerDown(from.x, from.y);
        RunFrames(1);
        for (int i = 1; i <= 5; ++i) {
            PointerMove(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
            RunFrames(1);
        }
        PointerUp(to.x, to.y);
        RunFrames(1);
    }
    engine::Vec3 Pos() const { return drag_->transform().position(); }

    engine::Camera* camera_ = nullptr;
    DraggableScript* drag_ = nullptr;
    std::vector<bool> thresholds_;
    int returns_ = 0;
    // Declared last, so it is destroyed first: the handlers write to thresholds_ and returns_.
    std::vector<engine::ScopedConnection> connections_;
};

TEST_F(DraggableScriptTest, AValidDragLeavesTheObjectWhereItWasDropped) {
    Drag(Px(0, 0), Px(3, 2));
    EXPECT_NEAR(Pos().x, 3, 0.02f);
    EXPECT_NEAR(Pos().y, 2, 0.02f);
    EXPECT_EQ(thresholds_, std::vector<bool>{true});
    EXPECT_EQ(returns_, 0);
    EXPECT_EQ(drag_->state(), DraggableScript::State::idle);
}

TEST_F(DraggableScriptTest, AReleaseTheGameRefusesOrAGoBackDragReturnsSmall) {
    struct Case {
        bool refuse, goBack;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        // The callback stays on drag_ after this iteration, so it holds its own copy of the flag.
        drag_->onReleaseIsValid = [refuse = c.refuse] { return !refuse; };
        drag_->goBackOnRelease = c.goBack;
        // returns_ runs on across both cases, so each is measured from here.
        const int before = returns_;
        Drag(Px(0, 0), Px(-3, 1));
        EXPECT_EQ(Pos(), (engine::Vec3{0, 0, 0}));
        EXPECT_EQ(drag_->transform().localScale().x, drag_->smallScale);
        EXPECT_EQ(returns_, before + 1);
    }
}

TEST_F(DraggableScriptTest, APressThatNeverMovesFarEnoughIsNoDrag) {
    const engine::Vec2 at = Px(0, 0);
    Drag(at, {at.x + 5, at.y});
    EXPECT_EQ(thresholds_, std::vector<bool>{false});
    EXPECT_EQ(returns_, 1);
    EXPECT_EQ(Pos(), (engine::Vec3{0, 0, 0}));
}

TEST_F(DraggableScriptTest, PressesOffTheObjectOrRefusedOrWithDraggingOffDoNothing) {
    // The collider reaches 1 unit from the origin each way, so a press at (5, 5) misses it.
    Drag(Px(5, 5), Px(8, 8));
    drag_->onMouseDownIsPossible = [] { return false; };
    Drag(Px(0, 0), Px(3, 3));
    // Cleared so that canDrag alone stops the last drag.
    drag_->onMouseDownIsPossible = nullptr;
    drag_->canDrag = false;
    Drag(Px(0, 0), Px(3, 3));
    EXPECT_EQ(Pos(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(thresholds_.empty());
    EXPECT_EQ(returns_, 0);
}

}  // namespace
}  // namespace qm
