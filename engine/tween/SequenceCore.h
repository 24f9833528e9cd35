#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// A timeline of tweens and callbacks placed at fixed times, played as one tween.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    // Each returns false (and logs) when the tween cannot join.
    bool Insert(float at, const std::shared_ptr<TweenCore>& tween);
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    void AppendInterval(float seconds);
    void InsertCallback(float at, std::function<void()> callback);
    void AppendCallback(std::function<void()> callback);

    void Rewind() override;

protected:
    void Apply(float t, float eased) override;

private:
    struct Entry {
        float at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    bool CanAdopt(const std::shared_ptr<TweenCore>& tween) const;
    void Grow(float end);
    void RewindChildren();
    static bool Touches(const Entry& e, float from, float to);
    void PlayForward(float from, float to);
    void PlayBackward(float from, float to);

    std::vector<Entry> entries_;
    float end_ = 0;
    float lastStart_ = 0;
    float lastPosition_ = 0;
};

}  // namespace engine
