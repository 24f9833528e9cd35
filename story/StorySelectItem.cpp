/*
 * Fills one story card from the content database and the player's save, then draws it in the
 * locked or unlocked style. Setup runs the whole path: it copies the story, reads the lock, counts
 * the won stages, sets texts and thumbnails, and ends in ShowState, which draws from the fields
 * filled before it. A tap travels from the button to OnClick, where CardTapGoesThrough decides
 * whether onClick is raised.
 */
#include "story/StorySelectItem.h"

#include "data/DataService.h"
#include "data/GameDatabase.h"
#include "data/StageResLoader.h"
#include "data/StorySaveData.h"
#include "data/User.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/LockedStoryPopupController.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "story/CardTap.h"
#include "story/StorySkin.h"

namespace qm {

namespace {

// Also the key handed to Localize in OnClick, so a new wording here changes which translation is
// looked up.
constexpr const char* kLockedStoryMessage = "Complete the previous story to unlock this one.";
constexpr const char* kDebugOpenToast = "Debug mode ON, allow checking story";
constexpr float kFillInset = 8;

std::string Localize(const std::string& key) { return localization::LocalizationController::Localize(key); }

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void StorySelectItem::SetParts(const Parts& parts) {
    parts_ = parts;
    // Needed when the new parts have no button: the card would otherwise keep the link to the
    // previous one.
    click_.Disconnect();
    if (auto* button = parts_.button.get()) click_ = button->onClick.Connect([this] { OnClick(); });
}

void StorySelectItem::Setup(int storyID) {
    auto story = GameDatabase::Service().GetStoryData(storyID);
    if (story) {
        m_Data = *story;
    } else {
        // The card still stands for its story so that its lock and progress show.
        engine::Log::Error("Story {} is not in the content database", storyID);
        // Only the id is filled. The empty name and description become blank texts, and
        // CountProgress can still look the stages up by id.
        m_Data = StoryData{storyID, {}, {}};
    }
    const StorySaveData& save = User::GetStorySave(storyID);
    isUnlocked_ = save.isUnlocked;
    // Has to follow the assignment of m_Data, whose id it uses, and precede ShowState, which draws
    // the counts.
    CountProgress(save);

    const std::string name = m_Data.name.empty() ? std::string() : Localize(m_Data.name);
    SetText(parts_.nameTextLocked.get(), name);
    SetText(parts_.nameTextUnlocked.get(), name);
    SetText(parts_.descriptionText.get(), m_Data.description.empty() ? std::string() : Localize(m_Data.description));
    auto thumbnail = StageResLoader::LoadStoryThumbnail(storyID);
    for (engine::Image* image : {parts_.thumbnailUnlocked.get(), parts_.thumbnailLocked.get()})
        if (image) image->SetSprite(thumbnail);
    ShowState();
}

void StorySelectItem::CountProgress(const StorySaveData& save) {
    auto stages = GameDatabase::Service().GetStoryStagesInOrder(m_Data.id);
    stageCount_ = static_cast<int>(stages.size());
    completedStages_ = 0;
    // Only the saves of stages the story still has count, so a stale save cannot overfill it.
    for (const StageData& stage : stages) {
        // Saves are keyed by the stage's order as decimal text, so order 3 is found under "3".
        // With stages 1 to 5 and completed saves "1", "2" and "7", the count is 2 of 5.
        auto it = save.stageSaves.find(std::to_string(stage.order_in_story));
        if (it != save.stageSaves.end() && it->second.isCompleted) ++completedStages_;
    }
}

void StorySelectItem::ShowState() {
    if (auto* lock = parts_.lockIcon.get()) lock->SetActive(!isUnlocked_);
    ShowPart(parts_.thumbnailUnlocked.get(), isUnlocked_);
    ShowPart(parts_.thumbnailLocked.get(), !isUnlocked_);
    ShowPart(parts_.nameTextUnlocked.get(), isUnlocked_);
    ShowPart(parts_.nameTextLocked.get(), !isUnlocked_);
    ShowPart(parts_.descriptionText.get(), isUnlocked_);
    ShowPart(parts_.descriptionTextLocked.get(), !isUnlocked_);
    // A story without stages hides its progress even when unlocked, although the text below is
    // still set to "0/0".
    if (auto* progress = parts_.progress.get()) progress->SetActive(isUnlocked_ && stageCount_ > 0);
    SetText(parts_.progressText.get(), std::to_string(completedStages_) + "/" + std::to_string(stageCount_));
    if (auto* fill = parts_.progressFill.get()) {
        // The fill grows from the left edge of its track.
        const float done = stageCount_ > 0 ? static_cast<float>(completedStages_) / static_cast<float>(stageCount_) : 0;
        // With 3 of 12 stages won, done is 0.25 and the bar ends a quarter of the way along. Zero
        // hides the bar, which also covers a story without stages.
        fill->gameObject().SetActive(done > 0);
        if (auto* rect = fill->rectTransform()) {
            rect->SetAnchorMax({done, 1});
            rect->SetOffsetMax({-kFillInset, -kFillInset});
        }
    }
    if (auto* backing = parts_.backing.get())
        backing->SetColor(isUnlocked_ ? story_skin::kPaper : story_skin::kLockedBacking);
    // A locked card leaves the frame's picture as it is.
    if (auto* frame = parts_.frameImage.get(); frame && isUnlocked_)
        story_skin::SetSkinSprite(*frame, isCompleted() ? completedFrameSprite : unlockedFrameSprite);
}

// Writes both styles, so the caller need not know the lock state. Call it after Setup, which sets
// descriptionText again from the story's own key.
void StorySelectItem::SetDescriptionText(const std::string& text) {
    SetText(parts_.descriptionText.get(), text);
    SetText(parts_.descriptionTextLocked.get(), text);
}

// The popup message is localised here, while the debug toast is passed on as plain English.
void StorySelectItem::OnClick() {
    if (CardTapGoesThrough(isUnlocked_, LockedStoryPopupController::LOCKEDSTORYPOPUP_SCENE_NAME, Localize(kLockedStoryMessage), kDebugOpenToast)) onClick.Invoke(this, m_Data);
}

}  // namespace qm
