/*
 * Counts wrong taps and, polling once a frame, turns the count into a timed showing. Taps only
 * change wrongCount_; Update decides when to show, and Show starts the task that later clears
 * isShowing_. While that flag is set, wrong taps are not counted and no second task can start.
 */
#include "game/FloatingGetHintPrompt1.h"

#include "ads/FirebaseRemoteConfigHelper.h"
#include "analytics/FirebaseManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace qm {

void FloatingGetHintPrompt1::Awake() {
    showInterval = FirebaseRemoteConfigHelper::GetFloat(kIntervalKey, kDefaultInterval);
    timerGetHintPrompt_ = showInterval;
    wrongCount_ = 0;
    SetVisible(false);
}

void FloatingGetHintPrompt1::OnPictureClick(HiddenObject* hiddenObject) {
    if (hiddenObject)
        wrongCount_ = 0;
    else
        OnWrongTap();
}

void FloatingGetHintPrompt1::OnWrongTap() {
    if (!isShowing_) ++wrongCount_;
}

void FloatingGetHintPrompt1::ResetShowTime() {
    wrongCount_ = 0;
    timerGetHintPrompt_ = showInterval;
}

void FloatingGetHintPrompt1::Update() {
    if (isShowing_ || wrongCount_ < kWrongTapsToShow) return;
    // A refusal keeps the count, so the prompt appears in the first frame canShow agrees. An empty
    // canShow counts as agreement.
    if (canShow && !canShow()) return;
    Show();
}

void FloatingGetHintPrompt1::Show() {
    if (isShowing_) return;
    isShowing_ = true;
    // Drops a Hide called while nothing was showing, which would otherwise end this stay at once.
    forceHide_ = false;
    SetVisible(true);
    FirebaseManager::LogEvent("Game_HintPromptBtnShow", "stage_number", stageLogKey_);
    StartTask(StayThenHide(), "Hint prompt");
}

engine::Task FloatingGetHintPrompt1::StayThenHide() {
    // The clock, not a count of steps: a step can last longer than its 0.02 s at a slow frame.
    const double start = world().time().time();
    while (world().time().time() - start < stayTime && !forceHide_) co_await engine::WaitSeconds{kStep};
    wrongCount_ = 0;
    isShowing_ = false;
    SetVisible(false);
}

void FloatingGetHintPrompt1::SetVisible(bool visible) {
    if (auto* target = animObject.get()) target->SetActive(visible);
}

}  // namespace qm
