#include "game/ShopController.h"

#include "ads/ShowAdOnAppResume.h"
#include "analytics/FirebaseManager.h"
#include "engine/ui/Button.h"
#include "framework/Manager.h"
#include "game/FreeHintButton.h"

namespace qm {

void ShopController::SetParts(const Parts& parts) {
    freeHint_ = parts.freeHint;
    close_ = parts.close;
    closeClick_.Disconnect();
    engine::Ref<ShopController> self(this);
    if (auto* close = close_.get())
        closeClick_ = close->onClick.Connect([self] {
            if (self) self->OnKeyBack();
        });
}

void ShopController::OnEnable() { ShowAdOnAppResume::SetOverrideShowAdOnResume(false); }

void ShopController::OnDisable() { ShowAdOnAppResume::SetOverrideShowAdOnResume(true); }

void ShopController::OnKeyBack() {
    // Only the top screen closes: a popup above the shop answers for itself.
    if (closing_ || Manager::TopController() != this) return;
    // A rewarded ad under way would be watched for nothing: its reward comes to the shop.
    if (auto* control = freeHint_.get(); control && control->waitingForReward()) return;
    closing_ = true;
    FirebaseManager::LogEvent(SceneName() + "_Btn_Back_Click");
    Manager::Close();
}

void ShopController::OnGetFreeHint() {
    if (auto* control = freeHint_.get()) control->OnGetFreeHint();
}

void ShopController::GiveHint() { FreeHintButton::GiveHint(); }

}  // namespace qm
