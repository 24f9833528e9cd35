/*
 * Keeps the carousel's page state and handles the ways out of the screen. The arrow buttons only
 * ask the scroll view to move; its page signal comes back through PageChange, which stores the
 * page and refreshes labels, arrow tints and the start button. SetParts must come before Start,
 * because Start connects just the parts it finds and skips the missing ones. Starting the run goes
 * through an ad step first, the leaderboard is added on top, and the back key loads the scene that
 * OnActive remembered.
 */
#include "endless/ModeSelectController.h"

#include <algorithm>

#include "ads/AdPlacement.h"
#include "ads/AdsManager.h"
#include "analytics/FirebaseManager.h"
#include "endless/EndlessLeaderBoardControl.h"
#include "endless/MiniGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/LocalizationController.h"

namespace qm {

void ModeSelectController::SetParts(const Parts& parts) {
    modeName_ = parts.modeName;
    textGotoMode_ = parts.textGotoMode;
    next_ = parts.img_nextPage;
    prev_ = parts.img_prevPage;
    interact_ = parts.interact;
    unInteract_ = parts.unInteract;
    scrollSnap_ = parts.scrollSnap;
    letFind_ = parts.letFind;
    leaderboard_ = parts.leaderboard;
    nextButton_ = parts.nextPage;
    prevButton_ = parts.prevPage;
}

void ModeSelectController::OnActive(const std::any& data) {
    // The list that opened the screen names itself. Its controller cannot stand for it: a full
    // screen is unloaded before the next one becomes active, so a pointer to it is never read.
    std::string from;
    if (const auto* name = std::any_cast<std::string>(&data)) from = *name;
    else if (const auto* text = std::any_cast<const char*>(&data); text && *text) from = *text;
    // Any other name, or data that holds no string, leaves returnScene_ as it was, StorySelect by
    // default, so the back key has a scene to load.
    if (from == STORY_SELECT || from == STAGE_SELECT) returnScene_ = from;
}

void ModeSelectController::Start() {
    // An empty or missing carousel counts as one page, which keeps the last index, numberPage_ -
    // 1, from going below 0.
    numberPage_ = scrollSnap_ ? std::max(1, scrollSnap_->pageCount()) : 1;
    if (letFind_) connections_.emplace_back(letFind_->onClick.Connect([this] { ClickLetFind(); }));
    if (leaderboard_) connections_.emplace_back(leaderboard_->onClick.Connect([this] { OnClickLeaderBoard(); }));
    if (scrollSnap_) {
        connections_.emplace_back(scrollSnap_->onPageChanged.Connect([this](int page) { PageChange(page); }));
        if (nextButton_)
            connections_.emplace_back(nextButton_->onClick.Connect([this] { scrollSnap_->GoToScreen(currentPage_ + 1); }));
        if (prevButton_)
            connections_.emplace_back(prevButton_->onClick.Connect([this] { scrollSnap_->GoToScreen(currentPage_ - 1); }));
    }
    FirebaseManager::LogEvent("FTAminigameScreen_Show");
    // Sets up the opening page by hand; otherwise labels, tints and the start button would wait
    // for the first page signal.
    PageChange(scrollSnap_ ? scrollSnap_->currentPage() : 0);
}

void ModeSelectController::Localise(engine::Text* text, const std::string& key) {
    if (text) text->SetText(localization::LocalizationController::Localize(key));
}

// The first page is tested before the last: with a single page, 0 is both, and this order gives it
// the first page's labels and dims both arrows.
void ModeSelectController::PageChange(int page) {
    for (engine::Image* arrow : {next_.get(), prev_.get()})
        if (arrow) arrow->transform().SetLocalRotation(0);
    currentPage_ = page;
    auto tint = [](engine::Image* arrow, engine::Color c) {
        if (arrow) arrow->SetColor(c);
    };
    // Each arrow is drawn pointing its own way, so only its tint tells whether it can page.
    if (page == 0) {
        tint(prev_.get(), unInteract_);
        tint(next_.get(), numberPage_ > 1 ? interact_ : unInteract_);
        Localise(modeName_.get(), "Christmas mode");
        Localise(textGotoMode_.get(), "Ror'u Rozi");
    } else if (page == numberPage_ - 1) {
        tint(next_.get(), unInteract_);
        tint(prev_.get(), interact_);
        Localise(modeName_.get(), "Normal mode");
        Localise(textGotoMode_.get(), "Coming soon");
    } else {
        tint(next_.get(), interact_);
        tint(prev_.get(), interact_);
    }
    if (letFind_) letFind_->SetInteractable(page == 0);
}

void ModeSelectController::ClickLetFind() {
    // The run starts from page 0 only. leaving_ is not cleared again, so further taps while the ad
    // step is pending cannot start a second load.
    if (currentPage_ != 0 || leaving_) return;
    leaving_ = true;
    // The callback may come after the screen is gone, so it holds a Ref and tests it instead of
    // using a bare this.
    engine::Ref<ModeSelectController> self(this);
    AdsManager::Instance().ShowInterstitialIfDue(AdPlacement::ADMOB_StartQuit_MiniDOD_Interstitial, [self] {
        if (self) self->LetFind();
    });
}

// Loads at once, without the page and leaving_ checks that ClickLetFind makes.
void ModeSelectController::LetFind() {
    FirebaseManager::LogEvent("DOD_ChristmasMode_Tap");
    Manager::Load(MiniGameController::MINIGAME_SCENE_NAME);
}

void ModeSelectController::OnClickLeaderBoard() {
    FirebaseManager::LogEvent("DOD_Btn_LeaderBoard_Tap");
    Manager::Add(EndlessLeaderBoardControl::LEADERBOARD_SCENE_NAME);
}

void ModeSelectController::OnKeyBack() {
    // A screen on top (the leaderboard) takes the key first.
    if (Manager::TopController() != this) return;
    FirebaseManager::LogEvent("DOD_Btn_Back_Tap");
    Manager::Load(returnScene_);
}

}  // namespace qm
