/*
 * Runs the clock as one coroutine: the countdown, the start callback, then a loop that shows the
 * time, waits out a second and takes it off. timeSec_ is shared with SetTimeSec, so a bonus or
 * penalty shows at once and the loop carries on from the new value. Time-out comes either from the
 * loop, after a short delay, or directly from DisplayImmediate, which stops the loop first.
 */
#include "endless/EndlessTimeCount.h"

#include "endless/EndlessTexts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"
#include "services/AudioManager.h"

namespace qm {

void EndlessTimeCount::SetParts(const Parts& parts) {
    display_ = parts.display;
    notice_ = parts.noticeAlmostTimeout;
    countdownText_ = parts.timeCountBeforeStartGame;
    if (notice_) notice_->gameObject().SetActive(false);
}

// Only shows the value: a zero here raises no time-out until the loop tests it after the
// countdown.
void EndlessTimeCount::Setup(int time) {
    timeSec_ = time;
    DisplayTime();
}

void EndlessTimeCount::StartCountTime(std::function<void()> onEndCountBeforeStart) {
    // Without this, a second start would leave two loops taking seconds off the same timeSec_.
    StopCountTime();
    countTimeRoutine_ = StartTask(CoCountTime(std::move(onEndCountBeforeStart)), "Endless clock");
}

void EndlessTimeCount::DisplayTime() {
    if (display_) display_->SetText(endless_texts::Clock(timeSec_));
}

void EndlessTimeCount::DisplayImmediate() {
    if (timeSec_ > 0) {
        DisplayTime();
        return;
    }
    StopCountTime();
    if (display_) display_->SetText(endless_texts::kTimeOut);
    onTimeOut.Invoke();
}

void EndlessTimeCount::SetTimeSec(int value) {
    timeSec_ = value;
    DisplayImmediate();
}

void EndlessTimeCount::OnDestroy() {
    StopCountTime();
    noticeTween_.Kill();
}

void EndlessTimeCount::StopCountTime() {
    if (countTimeRoutine_) StopTask(*countTimeRoutine_);
    countTimeRoutine_.reset();
}

void EndlessTimeCount::SetCountdownText(const std::string& text) {
    if (countdownText_) countdownText_->SetText(text);
}

engine::Task EndlessTimeCount::CoCountTime(std::function<void()> onEndCountBeforeStart) {
    engine::GameObject* panel = countdownText_ ? countdownText_->gameObject().parent() : nullptr;
    if (panel) panel->SetActive(true);
    int counter = 3;
    SetCountdownText(std::to_string(counter));
    co_await engine::WaitSeconds{1};
    // Shows 2 and 1 after the first 3, a second each. With the half second of "Start !", the
    // callback runs about 3.5 seconds after the start.
    while (--counter > 0) {
        SetCountdownText(std::to_string(counter));
        co_await engine::WaitSeconds{1};
    }
    SetCountdownText("Start !");
    co_await engine::WaitSeconds{0.5};
    if (panel) panel->SetActive(false);
    if (onEndCountBeforeStart) onEndCountBeforeStart();
    while (true) {
        // Tested before the pause, so a clock already at zero times out even while paused.
        if (timeSec_ <= 0) {
            if (display_) display_->SetText(endless_texts::kTimeOut);
            co_await engine::WaitSeconds{kTimeOutDelay};
            // The task is over: a penalty meanwhile must not stop it a second time.
            countTimeRoutine_.reset();
            onTimeOut.Invoke();
            co_return;
        }
        if (isPause_) {
            co_await engine::NextFrame{};
            continue;
        }
        DisplayTime();
        // The flag stays set while the notice blinks. Warned at 5, the blink lasts 9 x 0.5 = 4.5
        // seconds, so in an unpaused run it still blocks a repeat at 1, four seconds later.
        if (timeSec_ <= kWarnAtSeconds && !hasNoticeAlmostTimeout_) {
            NoticeAlmostTimeout();
            if (AudioManager* audio = AudioManager::InstanceIfAlive()) audio->PlaySfx("DODCountdown5s");
        }
        // The second counts only while the clock runs, so a pause holds it at once.
        for (double elapsed = 0; elapsed < 1 - 1e-6;) {
            co_await engine::NextFrame{};
            if (!isPause_) elapsed += engine::World::Current().time().deltaTime();
        }
        --timeSec_;
    }
}

void EndlessTimeCount::NoticeAlmostTimeout() {
    hasNoticeAlmostTimeout_ = true;
    if (!notice_) return;
    notice_->gameObject().SetActive(true);
    notice_->SetColor(notice_->color().WithAlpha(0));
    engine::Ref<EndlessTimeCount> self(this);
    noticeTween_.Kill();
    noticeTween_ = engine::Tween::Fade(*notice_, 1, kWarningHalfCycle)
                       .SetLoops(kWarningLoops, engine::LoopType::Yoyo)
                       .OnComplete([self] {
                           if (!self) return;
                           // The tween's callback holds only a weak reference, so it must check
                           // that the component still exists.
                           self->hasNoticeAlmostTimeout_ = false;
                           if (self->notice_) self->notice_->gameObject().SetActive(false);
                       });
}

}  // namespace qm
