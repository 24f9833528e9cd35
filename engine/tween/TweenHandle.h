#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {
class Object;
class TweenCore;

// A weak handle to a running tween: every call is a no-op once the tween has ended, so a
// handle can be kept and poked at any time. Setters chain.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<TweenCore>& core) : core_(core) {}

    TweenHandle& SetEase(EaseType ease);
    TweenHandle& SetDelay(float seconds);
    // n = -1 loops forever; 0 counts as 1.
    TweenHandle& SetLoops(int n, LoopType type = LoopType::Restart);
    TweenHandle& SetId(std::string id);
    // true = real time, unaffected by timeScale (pause menus).
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& SetSpeed(float speed);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Ties the tween to an object: it ends quietly when that object is destroyed.
    TweenHandle& SetTarget(Object* target);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds since the tween was made, delay included, in tween time.
    float Elapsed() const;

    std::shared_ptr<TweenCore> core() const { return core_.lock(); }

private:
    std::weak_ptr<TweenCore> core_;
};

}  // namespace engine
