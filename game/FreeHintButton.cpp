/*
 * Hands out single hints through two buttons, of which at most one is visible. Both buttons lead
 * to OnGetFreeHint, where isFreeHintAvailable, not the button pressed, picks the path: a free hint
 * is granted on the spot, a rewarded one only when the ad's answer reaches OnReward. Both paths
 * end in GiveHint. Create builds the buttons hidden, and Start connects them and reads the
 * availability from User.
 */
#include "game/FreeHintButton.h"

#include "ads/AdPlacement.h"
#include "ads/AdsManager.h"
#include "analytics/FirebaseManager.h"
#include "data/DataText.h"
#include "data/User.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/Manager.h"
#include "game/SkinUi.h"
#include "menus/PopupController.h"
#include "menus/PopupData.h"

namespace qm {

namespace {

void LogIfNamed(const std::string& eventName) {
    if (!eventName.empty()) FirebaseManager::LogEvent(eventName);
}

}  // namespace

FreeHintButton* FreeHintButton::Create(engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size,
                                       EventNames eventNames) {
    auto* object = engine::GameObject::Create("FreeHintControl", &parent);
    object->SetLayer(parent.layer());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    auto* control = object->AddComponent<FreeHintButton>();
    control->freeHintButton = skin_ui::AddSkinButton(*object, kFreeButtonName, "button_primary",
                                                     DataText::Localize("Free"), size, {}, "icon_hint");
    control->rewardGetHintButton = skin_ui::AddSkinButton(*object, kRewardButtonName, "button_secondary",
                                                          DataText::Localize("Watch ad"), size, {}, "icon_hint");
    control->freeHintTapEventName = std::move(eventNames.freeHintTap);
    control->rewardHintTapEventName = std::move(eventNames.rewardHintTap);
    control->rewardHintAcquireEventName = std::move(eventNames.rewardHintAcquire);
    // Until Start has asked the progress store, neither button is offered.
    control->freeHintButton->gameObject().SetActive(false);
    control->rewardGetHintButton->gameObject().SetActive(false);
    return control;
}

void FreeHintButton::Start() {
    engine::Ref<FreeHintButton> self(this);
    for (auto* slot : {&freeClick_, &rewardClick_}) slot->Disconnect();
    if (auto* button = freeHintButton.get())
        freeClick_ = button->onClick.Connect([self] {
            if (self) self->OnGetFreeHint();
        });
    if (auto* button = rewardGetHintButton.get())
        rewardClick_ = button->onClick.Connect([self] {
            if (self) self->OnGetFreeHint();
        });
    isFreeHintAvailable = User::IsFreeHintAvailable();
    ToggleFreeHintButton(isFreeHintAvailable);
}

void FreeHintButton::OnGetFreeHint() {
    // One ad request at a time: a second tap before the answer would ask for another reward.
    if (waitingForReward_) return;
    // Another control (the game screen's, under the shop) may have taken today's hint meanwhile.
    if (isFreeHintAvailable && !User::IsFreeHintAvailable()) {
        // This tap gives nothing and opens no ad; it only swaps the buttons, so a player who
        // pressed the free one is not sent into an ad. The next tap asks for it.
        isFreeHintAvailable = false;
        ToggleFreeHintButton(false);
        return;
    }
    // After a free hint the rewarded button stands in its place, so the next tap falls through to
    // the ad path.
    if (isFreeHintAvailable) {
        User::SetNextFreeHintTime();
        ToggleFreeHintButton(false);
        isFreeHintAvailable = false;
        // The hint's own save carries the next free time with it.
        GiveHint();
        LogIfNamed(freeHintTapEventName);
        return;
    }
    // Set before the request, so that an answer given at once inside Reward still finds it set and
    // clears it.
    waitingForReward_ = true;
    LogIfNamed(rewardHintTapEventName);
    // The ad can answer after this control is gone, so the callback tests the Ref before using it.
    engine::Ref<FreeHintButton> self(this);
    AdsManager::Reward(
        AdPlacement::RewardMoreHint,
        [self](RewardResult result) {
            if (self) self->OnReward(result.IsFinished());
        },
        this);
}

void FreeHintButton::OnReward(bool earned) {
    // Cleared for both outcomes, so that after an unfinished ad the player can try again.
    waitingForReward_ = false;
    if (!earned) {
        engine::Log::Info("Rewarded hint not granted: the ad was not watched to the end");
        return;
    }
    GiveHint();
    LogIfNamed(rewardHintAcquireEventName);
}

// Keeps the two buttons opposite: passing false is what offers the ad. It changes visibility only,
// so callers set isFreeHintAvailable themselves.
void FreeHintButton::ToggleFreeHintButton(bool isActiveFreeHint) {
    if (auto* button = freeHintButton.get()) button->gameObject().SetActive(isActiveFreeHint);
    if (auto* button = rewardGetHintButton.get()) button->gameObject().SetActive(!isActiveFreeHint);
}

void FreeHintButton::GiveHint() {
    User::AddHint(1);
    engine::Log::Info("Hint granted: {} owned", User::GetItemOwnedAmount(1));
    Manager::Add(PopupController::POPUP_SCENE_NAME,
                 PopupData(PopupType::OK, DataText::FillFirstArgument(DataText::Localize(kHintGrantedKey), "1")));
}

}  // namespace qm
