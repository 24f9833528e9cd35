/*
 * Handles the win screen from opening to leaving. OnActive takes the completed stage, decides what
 * follows, records the win and fills the panels through ShowNext; OnShown may then add the rating
 * popup. The three buttons go through Navigate, which hands the chosen scene change to the ad
 * manager and accepts a single press. SetParts has to run before OnActive for the texts and panels
 * to be filled, since absent parts are skipped silently. The last recorded play is kept in the
 * engine context, outside the screen, so a second win screen can see it.
 */
#include "game/WinController.h"

#include <utility>

#include "ads/AdPlacement.h"
#include "ads/AdsManager.h"
#include "analytics/FirebaseManager.h"
#include "data/DataText.h"
#include "data/GameDatabase.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameFindLoad.h"
#include "game/GameFindSceneData.h"
#include "menus/PopupData.h"

namespace qm {

namespace {

constexpr const char* kStageSelectScene = "StageSelect";
constexpr const char* kStorySelectScene = "StorySelect";
constexpr const char* kEndOfContentKey = "All stories complete!";

// The play whose win was recorded last: the full screen the win screen opened over.
struct RecordedPlay {
    engine::Ref<Controller> play;
};

// Records the win unless this play's win is already recorded; true when it recorded.
bool RecordOncePerPlay(const StageData& stage) {
    Controller* play = Manager::MainController();
    RecordedPlay& recorded = engine::Engine::Current().context<RecordedPlay>();
    // Without a main controller there is nothing to compare, so the win is recorded.
    if (play && recorded.play.get() == play) {
        engine::Log::Warning("The win of stage {} is already recorded for this play", stage.GetLogKey());
        return false;
    }
    recorded.play = play;
    User::OnStageComplete(stage);
    return true;
}

std::string Describe(const WinNext& next) {
    // Each optional is read unchecked, since WinNext::Decide fills the one that matches the kind.
    switch (next.kind) {
        case WinNext::Kind::NextStage: return "stage " + next.nextStage->GetLogKey();
        case WinNext::Kind::NextStory:
            return "story " + std::to_string(next.nextStory->id) + (next.unlocksStory ? " (opened now)" : "");
        case WinNext::Kind::EndOfContent: return "the end of the stories";
        case WinNext::Kind::Unknown: break;
    }
    return "unknown, the way home";
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.get()) t->SetText(value);
}

}  // namespace

void WinController::SetParts(const Parts& parts) {
    m_StageTitle = parts.stageTitle;
    m_NextStagePanel = parts.nextStagePanel;
    m_NextStoryPanel = parts.nextStoryPanel;
    m_NextStoryName = parts.nextStoryName;
    m_NextButtonText = parts.nextButtonText;
    m_ComingSoonText = parts.comingSoonText;
    m_Retry = parts.retry;
    // The handlers hold a Ref rather than this, so a click that arrives after the screen is
    // destroyed does nothing.
    engine::Ref<WinController> self(this);
    auto connect = [](engine::ScopedConnection& slot, engine::Button* button, auto handler) {
        // Dropping the old connection first keeps a second SetParts call from leaving two
        // handlers, and a null button ends up unconnected.
        slot.Disconnect();
        if (button) slot = button->onClick.Connect(std::move(handler));
    };
    connect(nextClick_, parts.next, [self] {
        if (self) self->OnNextBtn();
    });
    connect(retryClick_, parts.retry, [self] {
        if (self) self->OnRetryBtn();
    });
    connect(homeClick_, parts.home, [self] {
        if (self) self->OnHomeBtn();
    });
}

void WinController::OnActive(const std::any& data) {
    if (activated_) return;
    activated_ = true;
    const auto* stage = std::any_cast<StageData>(&data);
    if (!stage) {
        engine::Log::Error("The win screen was opened without the completed stage; nothing is recorded");
        SetText(m_StageTitle, "");
        // There is no stage to replay. next_ keeps its Unknown kind, so the next button leads to
        // the story list.
        if (auto* retry = m_Retry.get()) retry->gameObject().SetActive(false);
        ShowNext();
        return;
    }
    stageData_ = *stage;
    // Decided before the win is recorded: recording opens the next story.
    next_ = WinNext::Decide(GameDatabase::Service(), *stage);
    recorded_ = RecordOncePerPlay(*stage);
    if (recorded_) engine::Log::Info("Win of stage {} recorded; next: {}", stage->GetLogKey(), Describe(next_));
    if (recorded_ && next_.unlocksStory)
        FirebaseManager::LogEvent("StorySelect_Story" + std::to_string(next_.nextStory->id) + "_Unlock");
    // A repeated win of the same play must not announce the story as newly opened.
    if (!recorded_) next_.unlocksStory = false;
    SetText(m_StageTitle, stage->GetStageOrderTitle());
    ShowNext();
}

void WinController::ShowNext() {
    // A next story that was already open gets the ordinary panel, yet the next button still leads
    // to its stage list.
    const bool storyPanel = next_.kind == WinNext::Kind::NextStory && next_.unlocksStory;
    SetActive(m_NextStagePanel, !storyPanel);
    SetActive(m_NextStoryPanel, storyPanel);
    if (storyPanel)
        SetText(m_NextStoryName,
                DataText::FillFirstArgument(DataText::Localize("{0} unlocked"),
                                            "<color=\"white\">" + DataText::Localize(next_.nextStory->name) + "</color>"));
    const bool end = next_.kind == WinNext::Kind::EndOfContent;
    SetText(m_NextButtonText, DataText::Localize(end ? "Complete" : "Next"));
    if (auto* soon = m_ComingSoonText.get()) {
        soon->gameObject().SetActive(end);
        soon->SetText(DataText::Localize(kEndOfContentKey));
    }
}

void WinController::OnShown() {
    // The popup is offered at most once per screen, and only where this screen recorded the win of
    // a rate stage.
    if (rateOffered_ || !recorded_ || !stageData_ || !stageData_->IsRateStage()) return;
    rateOffered_ = true;
    Manager::Add(RATE_POPUP_SCENE_NAME,
                 PopupData(PopupType::OK, DataText::Localize("Thank you for your feedback!")));
}

void WinController::Navigate(std::function<void()> go) {
    if (navigating_) return;
    // The flag stays set, so the first press decides: home pressed after next is dropped.
    navigating_ = true;
    AdsManager::Instance().ShowInterstitialIfDue(AdPlacement::GameInterstitial, std::move(go));
}

void WinController::OnNextBtn() {
    engine::Ref<WinController> self(this);
    // The callback is handed to the ad manager, so it checks that the screen still exists when it
    // runs.
    Navigate([self] {
        if (self) self->LoadNextStage();
    });
}

void WinController::OnRetryBtn() {
    engine::Ref<WinController> self(this);
    Navigate([self] {
        if (!self) return;
        if (self->stageData_)
            LoadGame(GameFindSceneData(*self->stageData_));
        else
            self->GoHome();
    });
}

void WinController::OnHomeBtn() {
    engine::Ref<WinController> self(this);
    Navigate([self] {
        if (self) self->GoHome();
    });
}

void WinController::LoadNextStage() {
    if (next_.kind == WinNext::Kind::NextStage) {
        LoadGame(GameFindSceneData(*next_.nextStage));
    } else if (next_.kind == WinNext::Kind::NextStory) {
        Manager::Load(kStageSelectScene, *next_.nextStory);
    } else {
        // Both the end of content and an unknown next step end here.
        GoHome();
    }
}

void WinController::GoHome() {
    // The won story's stage list is preferred; without a stage or its story, the story list is the
    // fallback.
    if (stageData_) {
        auto story = GameDatabase::Service().GetStoryData(stageData_->story_id);
        if (story) {
            Manager::Load(kStageSelectScene, *story);
            return;
        }
        engine::Log::Error("Story {} of stage {} is not in the content database; the story list opens instead",
                           stageData_->story_id, stageData_->GetLogKey());
    }
    Manager::Load(kStorySelectScene);
}

}  // namespace qm
