/*
 * Turns a stage and its save record into the look of one card, and passes on the taps that may
 * open it. SetParts comes first, since Setup writes to the wired parts and skips missing ones.
 * Setup keeps its own copy of the stage, and OnClick hands that copy to the listeners.
 */
#include "story/StageSelectItem.h"

#include "data/StageResLoader.h"
#include "data/StageSaveData.h"
#include "data/User.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/PopupController.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "story/CardTap.h"
#include "story/StorySkin.h"

namespace qm {

namespace {

// The English sentence is also the key OnClick looks up for the translated message.
constexpr const char* kLockedStageMessage = "You have to complete previous levels to unlock this.";
constexpr const char* kDebugOpenToast = "Debug mode ON, allow opening stage";

}  // namespace

void StageSelectItem::SetParts(const Parts& parts) {
    parts_ = parts;
    // Dropped first, so that wiring the card again does not leave the old button raising OnClick
    // too.
    click_.Disconnect();
    if (auto* button = parts_.button.get()) click_ = button->onClick.Connect([this] { OnClick(); });
}

void StageSelectItem::Setup(const StageData& stage) {
    stageData = stage;
    stageID = stage.id;
    const StageSaveData& save = User::GetStageSave(stage);
    auto picture = StageResLoader::LoadStageThumbnail(stage.story_id, stage.picture_name);
    for (engine::Image* image : {parts_.thumbnail.get(), parts_.thumbnailLocked.get()})
        if (image) image->SetSprite(picture);
    // Order 1 is open whatever the save says, so a story can be started with nothing saved.
    isUnlocked = stage.order_in_story == 1 || save.isUnlocked;
    isCompleted = save.isCompleted;
    ShowPart(parts_.thumbnailLocked.get(), !isUnlocked);
    ShowPart(parts_.thumbnail.get(), isUnlocked);
    // A completed save alone shows no badge; the stage must be open too.
    ShowPart(parts_.completedMark.get(), isUnlocked && isCompleted);
    if (auto* text = parts_.textStageNumber.get()) {
        text->SetText(stage.GetStageOrderTitle());
        text->SetColor(isUnlocked ? story_skin::kInk : story_skin::kLabelInk);
    }
    if (auto* backing = parts_.backing.get())
        backing->SetColor(isUnlocked ? story_skin::kPaper : story_skin::kLockedBacking);
    // A locked card keeps its template look.
    if (!isUnlocked) return;
    ShowPart(parts_.lockMark.get(), false);
    if (auto* frame = parts_.frameImage.get())
        story_skin::SetSkinSprite(*frame, isCompleted ? completedFrameSprite : unlockedFrameSprite);
}

void StageSelectItem::OnClick() {
    if (CardTapGoesThrough(isUnlocked, PopupController::POPUP_SCENE_NAME, localization::LocalizationController::Localize(kLockedStageMessage), kDebugOpenToast)) onClick.Invoke(this, stageData);
}

}  // namespace qm
