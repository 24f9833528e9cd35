#pragma once
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace qm {

// The run's clock: the 3-2-1 countdown before play, then one tick a second on game time (so a
// frozen game, as under a full-screen ad, or a pause holds it), the almost-out-of-time warning
// and the time-out.
class EndlessTimeCount : public engine::Component {
public:
    static constexpr int kWarnAtSeconds = 5;
    static constexpr double kTimeOutDelay = 0.538;
    static constexpr float kWarningHalfCycle = 0.5f;
    static constexpr int kWarningLoops = 9;

    struct Parts {
        engine::Text* display = nullptr;
        engine::Image* noticeAlmostTimeout = nullptr;
        engine::Text* timeCountBeforeStartGame = nullptr;  // its parent is the countdown panel
    };
    void SetParts(const Parts& parts);

    // Raised once per time-out: by the clock reaching zero, or at once by a penalty.
    engine::Event<> onTimeOut;

    void Setup(int time);
    // The countdown, then the clock; onEndCountBeforeStart runs between the two.
    void StartCountTime(std::function<void()> onEndCountBeforeStart);
    void DisplayTime();
    // Shows the time now; at zero or below stops the clock and raises the time-out.
    void DisplayImmediate();
    void ToggleCountTime(bool isPause) { isPause_ = isPause; }

    int TimeSec() const { return timeSec_; }
    // Sets the time and redisplays at once (which may end the run).
    void SetTimeSec(int value);
    bool isPause() const { return isPause_; }
    bool hasNoticeAlmostTimeout() const { return hasNoticeAlmostTimeout_; }
    bool counting() const { return countTimeRoutine_.has_value(); }

    void OnDestroy() override;

private:
    engine::Task CoCountTime(std::function<void()> onEndCountBeforeStart);
    void NoticeAlmostTimeout();
    void StopCountTime();
    void SetCountdownText(const std::string& text);

    engine::Ref<engine::Text> display_;
    engine::Ref<engine::Image> notice_;
    engine::Ref<engine::Text> countdownText_;
    int timeSec_ = 0;
    bool isPause_ = false;
    bool hasNoticeAlmostTimeout_ = false;
    std::optional<engine::TaskId> countTimeRoutine_;
    engine::TweenHandle noticeTween_;
};

}  // namespace qm
