/*
 * Builds a tween for each kind of animation and hands it to LaunchTween, which sets its target and
 * queues it on the current runner. The component factories capture a raw transform pointer, so
 * they name its game object as the target, which the runner checks before each advance. The To
 * overloads and DelayedCall set no target and run until they finish or are killed. The runner
 * shares ownership of the tween, while the caller gets only a weak handle.
 */
#include "engine/tween/Tween.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/LaunchTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// Our own no-op tween for DelayedCall: all the work is in the completion callback.
class IntervalTween final : public TweenCore {
public:
    explicit IntervalTween(float seconds) { SetDuration(seconds); }

protected:
    void Apply(float, float) override {}
};

}  // namespace

TweenHandle LaunchTween(const std::shared_ptr<TweenCore>& tween, Object* target, Object* owner) {
    auto* runner = TweenRunner::Current();
    // Without a runner nothing keeps the tween once the caller's pointer goes, and the empty
    // handle makes later calls no-ops.
    if (!runner) {
        Log::Error("tween: no tween runner; the tween will not play");
        return {};
    }
    // A null target counts as alive, so such a tween is not ended by the runner's target check.
    tween->SetTarget(target, owner);
    runner->Add(tween);
    return TweenHandle(tween);
}

TweenHandle Tween::Move(Transform& transform, Vec3 to, float duration) {
    auto* t = &transform;
    // The getter runs when the delay has passed, not here, so the move begins from wherever the
    // transform is by then.
    auto tween = std::make_shared<ValueTween<Vec3>>(
        [t] { return t->position(); }, [t](const Vec3& v) { t->SetPosition(v); }, to, duration);
    return LaunchTween(tween, &transform.gameObject(), nullptr);
}

TweenHandle Tween::MoveLocal(Transform& transform, Vec3 to, float duration) {
    auto* t = &transform;
    auto tween = std::make_shared<ValueTween<Vec3>>(
        [t] { return t->localPosition(); }, [t](const Vec3& v) { t->SetLocalPosition(v); }, to, duration);
    return LaunchTween(tween, &transform.gameObject(), nullptr);
}

TweenHandle Tween::Jump(Transform& transform, Vec3 to, float power, int jumps, float duration) {
    auto tween = std::make_shared<JumpTween>(transform, to, power, jumps, duration);
    return LaunchTween(tween, &transform.gameObject(), nullptr);
}

TweenHandle Tween::Scale(Transform& transform, Vec3 to, float duration) {
    auto* t = &transform;
    auto tween = std::make_shared<ValueTween<Vec3>>(
        [t] { return t->localScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); }, to, duration);
    return LaunchTween(tween, &transform.gameObject(), nullptr);
}

TweenHandle Tween::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vec3(to, to, to), duration);
}

TweenHandle Tween::Rotate(Transform& transform, float degrees, float duration) {
    auto* t = &transform;
    // This is a plain float interpolation with no shortest-way logic: from 350 to 10 it turns back
    // through 180.
    auto tween = std::make_shared<ValueTween<float>>(
        [t] { return t->localRotation(); }, [t](const float& v) { t->SetLocalRotation(v); }, degrees, duration);
    return LaunchTween(tween, &transform.gameObject(), nullptr);
}

TweenHandle Tween::Shake(Transform& transform, float duration, float strength) {
    auto* runner = TweenRunner::Current();
    // The fallback seed only lets the tween be built; LaunchTween then logs the absence of a
    // runner.
    const uint32_t seed = runner ? runner->NextSeed() : 1u;
    auto tween = std::make_shared<ShakeTween>(transform, duration, strength, seed);
    return LaunchTween(tween, &transform.gameObject(), nullptr);
}

TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    // The wrapper lambda is never empty, so ValueTween's own test of its setter cannot notice an
    // empty s; the check inside does.
    auto tween = std::make_shared<ValueTween<float>>(
        std::move(getter), [s = std::move(setter)](const float& v) { if (s) s(v); }, to, duration);
    return LaunchTween(tween, nullptr, nullptr);
}

TweenHandle Tween::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    auto tween = std::make_shared<ValueTween<Vec2>>(
        std::move(getter), [s = std::move(setter)](const Vec2& v) { if (s) s(v); }, to, duration);
    return LaunchTween(tween, nullptr, nullptr);
}

TweenHandle Tween::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    auto tween = std::make_shared<ValueTween<Vec3>>(
        std::move(getter), [s = std::move(setter)](const Vec3& v) { if (s) s(v); }, to, duration);
    return LaunchTween(tween, nullptr, nullptr);
}

TweenHandle Tween::DelayedCall(float seconds, std::function<void()> callback) {
    // Negative seconds become 0, and a zero-length tween completes on its first advance, so the
    // callback runs at the next runner update.
    auto tween = std::make_shared<IntervalTween>(seconds);
    tween->ease = EaseType::linear;
    tween->onComplete = std::move(callback);
    return LaunchTween(tween, nullptr, nullptr);
}

}  // namespace engine
