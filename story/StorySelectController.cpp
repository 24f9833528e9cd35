/*
 * Runs the story list: sets up the cards that the scene builder made and answers taps on cards and
 * buttons. SetButtons is called while the scene is built, and Start later binds cards to stories,
 * shows the banner, starts the music and may move one card to the front. Connections to buttons
 * and cards are kept in connections_, since the handlers hold this controller.
 */
#include "story/StorySelectController.h"

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "ads/FirebaseRemoteConfigHelper.h"
#include "analytics/FirebaseManager.h"
#include "data/Const.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "framework/Manager.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "story/StoryMusic.h"
#include "story/StorySelectItem.h"
#include "story/StorySkin.h"

namespace qm {

namespace {

// A position in storyItems counted from 0, so the fifth card, not a story id.
constexpr size_t kStory5Card = 4;
constexpr const char* kStory5LockedText = "Complete all stories to unlock";

}  // namespace

std::vector<int> StorySelectController::storyIDsToInit() {
    return {Const::storiesAvailable.begin(), Const::storiesAvailable.end()};
}

// Meant to be called once: each call adds connections and drops none. Missing buttons are skipped.
void StorySelectController::SetButtons(const Buttons& buttons) {
    buttons_ = buttons;
    auto connect = [this](engine::Button* button, void (StorySelectController::*handler)()) {
        if (!button) return;
        connections_.emplace_back(button->onClick.Connect([this, handler] {
            story_skin::PlayTap();
            (this->*handler)();
        }));
    };
    connect(buttons_.setting.get(), &StorySelectController::OnSettingBtn);
    connect(buttons_.shop.get(), &StorySelectController::OnShopBtn);
    connect(buttons_.modeSelect.get(), &StorySelectController::GotoModeSelect);
    connect(buttons_.debugOpenAd.get(), &StorySelectController::DebugRequestOpenAd);
}

void StorySelectController::Start() {
    const std::vector<int> ids = storyIDsToInit();
    for (size_t i = 0; i < storyItems.size(); ++i) {
        StorySelectItem* item = storyItems[i].get();
        if (!item) continue;
        // Cards beyond the list of ids are hidden: with six cards and five ids, the card at index
        // 5 goes.
        if (i >= ids.size()) {
            item->gameObject().SetActive(false);
            continue;
        }
        item->Setup(ids[i]);
        connections_.emplace_back(item->onClick.Connect(
            [this](engine::Object* sender, const StoryData& story) { OnStoryClick(sender, story); }));
    }
    AdsManager::Instance().ShowBanner(AdPlacement::GameBanner, BannerTransform::defaultValue, [](bool) {});
    PlayStoryMusic();
    ApplyStory5Order();
}

void StorySelectController::ApplyStory5Order() {
    // The fallback of 0 keeps the normal order unless the remote value is exactly 1.
    if (FirebaseRemoteConfigHelper::GetInt(kChangeStory5OrderKey, 0) != 1) return;
    if (storyItems.size() <= kStory5Card) return;
    StorySelectItem* card = storyItems[kStory5Card].get();
    if (!card) return;
    // The grid follows sibling order, so this card comes first and the others move back one cell.
    // The order of storyItems stays as it was.
    card->gameObject().SetAsFirstSibling();
    // Start calls this after every Setup, so the replaced text is the last one written.
    if (!card->isUnlocked())
        card->SetDescriptionText(localization::LocalizationController::Localize(kStory5LockedText));
}

// The story travels as the scene's data, which StageSelectController::OnActive reads to choose its
// list. Story 3 logs "StorySelect_Story3_Click".
void StorySelectController::OnStoryClick(engine::Object* /*sender*/, const StoryData& storyData) {
    Manager::Load("StageSelect", storyData);
    FirebaseManager::LogEvent(fmt::format("StorySelect_Story{}_Click", storyData.id));
}

void StorySelectController::OnSettingBtn() { Manager::Add("Setting"); }

void StorySelectController::OnShopBtn() {
    Manager::Add("Shop");
    FirebaseManager::LogEvent("StorySelect_Btn_Shop_Click");
}

void StorySelectController::GotoModeSelect() {
    FirebaseManager::LogEvent("StorySelect_Btn_FTAminigame_Click");
    // The mode screen learns which list to come back to by its scene name.
    Manager::Load("ModeSelect", std::string(STORYSELECT_SCENE_NAME));
}

// Only requests the ad; the result goes to the log.
void StorySelectController::DebugRequestOpenAd() {
    AdsManager::Instance().RequestAppOpenAd(
        AdPlacement::Game_Resume_AppOpen,
        [](bool success) { engine::Log::Info("Story select request open ad {}", success); }, false);
}

}  // namespace qm
