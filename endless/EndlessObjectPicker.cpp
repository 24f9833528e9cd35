/*
 * Runs one object that can be picked in the endless game: its sprite, score and collider, its
 * entrance, and a shake that fades out. Setup prepares it and Show brings it in. A tap only passes
 * through OnClick to the listeners, and the verdict arrives separately in OnPickResult, which
 * tells them whether it was right. The entrance tween, the shake tween and the calm-down task go
 * on after the call that began them, so OnDestroy ends all three.
 */
#include "endless/EndlessObjectPicker.h"

#include <fmt/format.h>

#include "analytics/FirebaseManager.h"
#include "endless/PickerShake.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "services/AudioManager.h"

namespace qm {

void EndlessObjectPicker::Setup(int objectID, SpritePtr sprite) {
    SetupBase(objectID, std::move(sprite));
    SetupCollider();
}

void EndlessObjectPicker::SetupBase(int objectID, SpritePtr sprite) {
    objectID_ = objectID;
    // Passed on without std::move because the name and the size below still read it.
    if (spriteRender) spriteRender->SetSprite(sprite);
    gameObject().SetName(fmt::format("{0} {1}", sprite ? sprite->name : std::string(), objectID));
    // Taken from the first sprite only; setting up again with another sprite leaves it alone.
    if (!rootSize_ && sprite) rootSize_ = sprite->worldSize();
    score_ = kMinScore + static_cast<int>(engine::Engine::Current().random().Index(kScoreValues));
}

void EndlessObjectPicker::SetupCollider() {
    if (!boxCollider) return;
    const SpritePtr sprite = Sprite();
    boxCollider->SetSize(sprite ? sprite->worldSize() : engine::Vec2{});
    boxCollider->SetEnabled(true);
}

void EndlessObjectPicker::Show(std::function<void()> onEndShow) {
    // Ends an entrance still under way, or two tweens would write the same scale.
    showTweener_.Kill();
    engine::Transform& t = transform();
    t.SetLocalScale({0.4f, 0.4f, 1});
    engine::Ref<EndlessObjectPicker> self(this);
    showTweener_ = engine::Tween::Scale(t, engine::Vec3(1, 1, 1), kShowSeconds)
                       .SetEase(engine::EaseType::easeOutBack)
                       .OnComplete([self, onEndShow = std::move(onEndShow)] {
                           // The callback runs even if the picker is gone. self is tested after
                           // it, not before, so a callback that destroys the picker is allowed
                           // for.
                           if (onEndShow) onEndShow();
                           if (self) self->SetupCollider();
                       });
}

void EndlessObjectPicker::OnClick(engine::Vec3 worldPosition) { onClick.Invoke(this, worldPosition); }

void EndlessObjectPicker::OnPickResult(bool isCorrect) {
    if (isCorrect) {
        FirebaseManager::LogEvent("DOD_Cgame_Item_True_Tap");
        onCorrect.Invoke(this);
        if (AudioManager* audio = AudioManager::InstanceIfAlive()) audio->PlaySfx("DODClickObject");
    } else {
        FirebaseManager::LogEvent("DOD_Cgame_Item_Wrong_Tap");
        onWrong.Invoke(this);
    }
}

void EndlessObjectPicker::Shake() {
    // Cancels a fade still running, whose next step would slow the shake down again.
    StopCalmDown();
    // A shake still active is kept and merely brought back to full speed, so repeated calls don't
    // start it over.
    if (!shakeTweener_.IsActive()) {
        shakeTweener_ = PickerShake::Start(transform(), dur, strength, static_cast<int>(vibrato),
                                           randomness, static_cast<uint64_t>(objectID_) + 1)
                            .SetId(std::to_string(objectID_));
    }
    SetShakeSpeed(1);
}

// Lets the shake die down instead of cutting it. Speed drops by the step length after each step,
// so it goes from 1 to 0 in about a second whatever the step: one of 0.25 would give 0.75, 0.5,
// 0.25, 0. The tween is slowed to 0, not killed.
void EndlessObjectPicker::StopShake() {
    StopCalmDown();
    engine::Ref<EndlessObjectPicker> self(this);
    // The picker is a parameter and not a capture: a coroutine copies its parameters into its own
    // frame, while captures live in the lambda object, which is gone once this statement ends.
    killShakeRoutine_ = StartTask(
        [](engine::Ref<EndlessObjectPicker> picker) -> engine::Task {
            float speed = 1;
            picker->SetShakeSpeed(speed);
            while (true) {
                co_await engine::WaitSeconds{kCalmStepSeconds};
                // The picker may have been destroyed during the wait, so it is tested before each
                // use that follows one.
                if (!picker) co_return;
                speed -= kCalmStepSeconds;
                if (speed <= 0) {
                    picker->SetShakeSpeed(0);
                    // Forgets the finished task, so that a later StopCalmDown doesn't try to stop
                    // it.
                    picker->killShakeRoutine_.reset();
                    co_return;
                }
                picker->SetShakeSpeed(speed);
            }
        }(self),
        "Picker calm down");
}

EndlessObjectPicker::SpritePtr EndlessObjectPicker::Sprite() const {
    return spriteRender ? spriteRender->sprite() : nullptr;
}

std::string EndlessObjectPicker::SpriteName() const {
    const SpritePtr sprite = Sprite();
    return sprite ? sprite->name : std::string();
}

void EndlessObjectPicker::OnDestroy() {
    shakeTweener_.Kill();
    showTweener_.Kill();
    StopCalmDown();
}

void EndlessObjectPicker::StopCalmDown() {
    if (killShakeRoutine_) StopTask(*killShakeRoutine_);
    killShakeRoutine_.reset();
}

void EndlessObjectPicker::SetShakeSpeed(float speed) { shakeTweener_.SetSpeed(speed); }

}  // namespace qm
