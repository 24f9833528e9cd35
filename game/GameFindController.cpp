/*
 * Runs the screen of one stage play, between the rules and the player's hints, power-ups, ads,
 * shop and tutorials. OnActive picks the stage and OpenStage prepares the view, connects the
 * rules' events and sets up the tutorials; if there is no stage or the view cannot be prepared,
 * FailOpen leads back to stage select. Update then counts play time into the stage save until the
 * rules report a win, which starts the win sequence. gameState_, paused_, isShowingTutorial_ and a
 * running scan decide between them which buttons respond and whether time counts.
 */
#include "game/GameFindController.h"

#include <cmath>

#include "ads/AdPlacement.h"
#include "ads/AdsManager.h"
#include "analytics/FirebaseManager.h"
#include "data/Const.h"
#include "data/GameDatabase.h"
#include "data/PlayerItem.h"
#include "data/StageSaveData.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/input/Gestures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/LoadingAnywhere.h"
#include "game/CameraZoom.h"
#include "game/DarkenUIDuringPowerup.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/FloatingGetHintPrompt1.h"
#include "game/GameFindLoad.h"
#include "game/GameFindTutorials.h"
#include "game/TranstionAnimtatonControl.h"
#include "menus/PopupData.h"
#include "services/AudioManager.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/ThemeManager.h"
#include "services/Tutorial/TutorialItem.h"
#include "services/Tutorial/TutorialManager.h"

namespace qm {

namespace {

// The live screen, kept in the engine's context so that every engine starts without one.
struct LiveGameScreen {
    engine::Ref<GameFindController> screen;
};

std::string Localize(const std::string& key) { return localization::LocalizationController::Localize(key); }

bool SceneExists(const std::string& name) { return engine::Engine::Current().scenes().HasBuilder(name); }

}  // namespace

// Null when no engine context exists, when no screen has opened yet or when the last one was
// destroyed.
GameFindController* GameFindController::instance() {
    auto* live = engine::Engine::CurrentContextOrNull<LiveGameScreen>();
    return live ? live->screen.get() : nullptr;
}

void GameFindController::LoadGame(const GameFindSceneData& sceneData) { qm::LoadGame(sceneData); }

void GameFindController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    engine::Engine::Current().context<LiveGameScreen>().screen = this;
    std::optional<StageData> stage;
    if (const auto* scene = std::any_cast<GameFindSceneData>(&data)) {
        stage = scene->stageData;
    } else {
        // Having no data at all is an accepted way to start and plays stage 1 quietly; only data
        // of another type is logged as an error.
        if (data.has_value()) engine::Log::Error("GameFind: the scene data is not a stage; playing stage 1");
        if (auto first = GameDatabase::Service().GetStageData(1)) stage = *first;
    }
    if (!stage) {
        engine::Log::Error("GameFind: no stage to play");
        FailOpen(StageData{});
        return;
    }
    opened_ = OpenStage(*stage);
}

bool GameFindController::OpenStage(const StageData& stage) {
    stageData_ = stage;
    stageLogKey_ = stage.GetLogKey();
    auto& view = parts_.view;
    if (!view.ruler || !view.Prepare(stage)) {
        FailOpen(stage);
        return false;
    }
    auto* rules = view.ruler;
    // Connected before CheckWinCondition below: the rules raise onWin only once, so a win found
    // while opening would be lost to a later connection.
    connections_.emplace_back(rules->onWin.Connect([this] { OnWin(); }));
    connections_.emplace_back(rules->onCompleteHint.Connect([] {}));
    if (auto* prompt = parts_.floatingGetHintPrompt) {
        connections_.emplace_back(rules->onPictureClick.Connect([prompt](HiddenObject* hit) { prompt->OnPictureClick(hit); }));
        prompt->canShow = [this] { return gameState_ == GameState::Playing && !isShowingTutorial_; };
        prompt->SetStage(stageLogKey_);
    }
    if (auto* cover = parts_.coverUIDuringPowerup) {
        // Once, now that the wanted strip holds its entries.
        cover->CollectImages();
        connections_.emplace_back(rules->onPowerupUseStart.Connect([cover] { cover->Show(); }));
        connections_.emplace_back(rules->onPowerupUseEnd.Connect([cover] { cover->Hide(); }));
    }
    connections_.emplace_back(rules->onWantedItemClick.Connect([this](const HiddenObjectData& d) { OnWantedItemClick(d); }));
    if (parts_.stageTitle) parts_.stageTitle->SetText(stage.GetStageOrderTitle());
    SetupTutorials();
    // The time of this play starts from zero; the save carries it to the win.
    User::GetStageSave(stage).timePlayed = 0;
    tenthsPlayed_ = 0;
    bgmVolumeToRestore_ = AudioManager::BgmVolume();
    // A play whose objects were all found before (killed before the win) is won here.
    rules->CheckWinCondition();
    FirebaseManager::LogEvent("Game_Show", "stage_number", stageLogKey_);
    AudioManager::Instance().PlayBgm(
        ThemeManager::CurrentThemeName() == "christmas" ? BGM_GAME_CHRISTMAS : BGM_GAME_DEFAULT, 1);
    engine::Log::Info("GameFind: stage {} open, {} wanted", stageLogKey_, rules->WantedNames().size());
    return true;
}

// Ends a play that could not start. The way back loads the stage's story, with story 1 in place of
// an id of 0 or less, or stage select without data when the database has no such story. Without a
// popup scene the player goes back at once.
void GameFindController::FailOpen(const StageData& stage) {
    gameState_ = GameState::Win;  // nothing more to play; the timer and buttons stay still
    engine::Log::Error("GameFind: stage {} cannot be played; back to its story's stages", stage.GetLogKey());
    const int storyId = stage.story_id > 0 ? stage.story_id : 1;
    auto back = [storyId] {
        if (auto story = GameDatabase::Service().GetStoryData(storyId))
            Manager::Load(STAGESELECT_SCENE_NAME, *story);
        else
            Manager::Load(STAGESELECT_SCENE_NAME);
    };
    LoadingAnywhere::Hide();
    if (SceneExists(POPUP_SCENE_NAME))
        Manager::Add(POPUP_SCENE_NAME, PopupData(PopupType::OK, Localize(kOpenFailedText), back, back));
    else
        back();
}

void GameFindController::OnShown() {
    Controller::OnShown();
    LoadingAnywhere::Hide();
    if (opened_) AdsManager::Instance().ShowBanner(AdPlacement::GameBanner, [](bool) {});
}

void GameFindController::OnReFocus() {
    // Ends the pause begun by OnSettingBtn, which passes no callback of its own. The volume is
    // read again so that a change made meanwhile is the one restored.
    paused_ = false;
    bgmVolumeToRestore_ = AudioManager::BgmVolume();
    FirebaseManager::LogScreenView(GAMEFIND_SCENE_NAME, "Main");
}

void GameFindController::OnKeyBack() {
    if (gameState_ == GameState::Playing) OnSettingBtn();
}

void GameFindController::OnDestroy() {
    RestoreBgm();
    connections_.clear();
    // Another screen may already have registered itself as the live one, so only this screen's own
    // entry is cleared.
    if (auto* live = engine::Engine::CurrentContextOrNull<LiveGameScreen>(); live && live->screen.get() == this)
        live->screen.reset();
}

// Whole tenths are counted in an integer, so the total gathers no rounding error: 754 tenths give
// 75.4 s.
double GameFindController::timePlayed() const { return tenthsPlayed_ / 10.0; }

void GameFindController::Update() {
    // Game time: it stands still while a full-screen ad freezes the game; an ad on screen that
    // does not freeze it stops the count too.
    if (gameState_ != GameState::Playing || paused_ || !opened_) return;
    if (AdsManager::ShowingInterstitial() || AdsManager::ShowingRewardAd()) return;
    timerAccumulator_ += world().time().deltaTime();
    bool stepped = false;
    // A long frame can hold several steps, and each one is counted; the remainder stays for the
    // next frame. The small tolerance keeps a sum that float rounding left just under a step from
    // waiting one frame more.
    while (timerAccumulator_ >= kTimerStep - 1e-4f) {
        timerAccumulator_ -= kTimerStep;
        ++tenthsPlayed_;
        stepped = true;
    }
    if (stepped) {
        User::GetStageSave(stageData_).timePlayed = timePlayed();
        if (parts_.timeText) {
            // Integer division drops the tenths: 754 gives 75 seconds, shown as 1:15.
            const int seconds = tenthsPlayed_ / 10;
            parts_.timeText->SetText(fmt::format("{}:{:02}", seconds / 60, seconds % 60));
        }
    }
}

bool GameFindController::ScanRunning() const {
    auto* rules = GetGameControl();
    return rules && rules->isScanning();
}

void GameFindController::Retry() { LoadGame(GameFindSceneData(stageData_)); }

// Opens a scene over the game. onHidden runs at once when the scene does not exist, so a caller
// that relies on it, as OpenShop does to undo its hiding, is not left waiting.
void GameFindController::AddOnTop(const std::string& sceneName, std::any data, Manager::Callback onHidden) {
    if (!SceneExists(sceneName)) {
        // The screen is not part of this build: the play goes on.
        engine::Log::Error("GameFind: there is no \"{}\" screen to open", sceneName);
        paused_ = false;
        if (onHidden) onHidden();
        return;
    }
    Manager::Add(sceneName, std::move(data), {}, std::move(onHidden));
}

void GameFindController::OnSettingBtn() {
    if (ScanRunning() || isShowingTutorial_) return;
    paused_ = true;
    AddOnTop(SETTING_SCENE_NAME);
}

void GameFindController::OnShopBtn() {
    if (gameState_ != GameState::Playing || paused_ || isShowingTutorial_ || ScanRunning()) return;
    OpenShop("Game_Btn_Shop_Click");
}

void GameFindController::OpenShop(const char* eventName) {
    // Paused before the transition begins, so that no play time is counted while the animation
    // runs. The shop opens from the animation's callback, or directly when there is no animation;
    // closing it shows the animation again and then lifts the pause.
    paused_ = true;
    engine::Ref<GameFindController> self(this);
    auto onClosed = [self] {
        auto* screen = self.get();
        if (!screen) return;
        if (auto* anim = screen->parts_.transtionSceneAnim) anim->Show();
        screen->paused_ = false;
    };
    auto open = [self, onClosed] {
        if (auto* screen = self.get()) screen->AddOnTop(SHOP_SCENE_NAME, {}, onClosed);
    };
    if (auto* anim = parts_.transtionSceneAnim)
        anim->Hide(open);
    else
        open();
    FirebaseManager::LogEvent(eventName);
}

void GameFindController::OnGetHintBtn() {
    AdsManager::Reward([](bool success) {
        if (success) User::AddHint(1);
    }, AdPlacement::RewardMoreHint, this);
}

void GameFindController::OnFloatingGetHintBtn() {
    FirebaseManager::LogEvent("Game_HintPromptBtnClick");
    engine::Ref<GameFindController> self(this);
    AdsManager::Reward([self](bool success) {
        auto* screen = self.get();
        if (!success || !screen) return;
        // The ad pays for this hint: it is shown at once and the owned count stays as it was.
        screen->UseHint(true, nullptr);
        if (auto* prompt = screen->parts_.floatingGetHintPrompt) prompt->Hide();
        FirebaseManager::LogEvent("Game_HintAds_Done");
        FirebaseManager::LogEvent("Game_ShowHint", "stage_number", screen->stageLogKey_);
    }, AdPlacement::RewardMoreHint, this);
}

// Shows a hint for the given object, or lets the rules choose when the pointer is null. The price
// is taken only after the rules report that a hint was shown, so a refused one costs nothing.
bool GameFindController::UseHint(bool isFree, const HiddenObjectData* hiddenObjectData) {
    auto* rules = GetGameControl();
    if (!rules) return false;
    const bool shown = hiddenObjectData ? rules->ShowHint(*hiddenObjectData) : rules->ShowHint();
    if (shown && !isFree) User::AddHint(-1);
    return shown;
}

// With no hint owned, the press leads to the shop, unless a pause or tutorial is active; otherwise
// a hint is asked for exactly this entry's object.
void GameFindController::OnWantedItemClick(const HiddenObjectData& hiddenObjectData) {
    if (gameState_ != GameState::Playing || ScanRunning()) return;
    if (User::GetItemOwnedAmount(Const::itemHintId) <= 0) {
        if (!paused_ && !isShowingTutorial_) OpenShop("Game_WantedObjHintBubble_ShowShop");
    } else {
        UseHint(false, &hiddenObjectData);
        FirebaseManager::LogEvent("Game_ShowHint", "stage_number", stageLogKey_);
    }
    FirebaseManager::LogEvent("Game_WantedObjHintBubble_Click");
}

// The items are paid for at different points: the scanner here, once the rules accept the scan,
// the hint inside UseHint, and the radar not yet, though its use is logged when it is armed. With
// none owned, only the click is logged.
void GameFindController::OnPowerupButton(int itemId) {
    auto* rules = GetGameControl();
    if (gameState_ != GameState::Playing || !rules || ScanRunning()) return;
    const std::string itemName = PlayerItem::GetItemName(itemId);
    if (User::GetItemOwnedAmount(itemId) > 0) {
        bool used = true;
        if (itemId == Const::itemRadarId) {
            rules->SetPowerupInUse(Const::itemRadarId);  // spent when the picture is tapped
        } else if (itemId == Const::itemScannerId) {
            used = rules->ScanForHiddenObjects();
            if (used) User::AddItemById(Const::itemScannerId, -1);
        } else if (itemId == Const::itemHintId) {
            used = UseHint(false, nullptr);
        }
        if (used) FirebaseManager::LogEvent("Game_Use_" + itemName, "stage_number", stageLogKey_);
    }
    FirebaseManager::LogEvent("Game_Btn_" + itemName + "_Click", "stage_number", stageLogKey_);
}

void GameFindController::ToggleHintButton(bool show) {
    if (parts_.hintButton) parts_.hintButton->gameObject().SetActive(show);
}

void GameFindController::OnWin() {
    // Guards against a second win sequence. Setting the state next also stops the timer and the
    // buttons that test it, so the time read below is final.
    if (gameState_ != GameState::Playing) return;
    gameState_ = GameState::Win;
    const double seconds = timePlayed();
    User::GetStageSave(stageData_).timePlayed = seconds;
    engine::Log::Info("GameFind: stage {} won in {:.1f} s", stageLogKey_, seconds);
    FirebaseManager::LogEvent("Game_Win", {{"stage_number", stageLogKey_}, {"time_sec", seconds}});
    FirebaseManager::LogEvent("Game_Win_" + stageLogKey_, "time_sec", seconds);
    StartTask(WinSequence(), "Win sequence");
}

engine::Task GameFindController::WinSequence() {
    co_await engine::WaitSeconds{kWinDelay};
    AddOnTop(WIN_SCENE_NAME, stageData_);
    StartTask(VictorySound(), "Victory sound");
}

// Mutes the music for the length of the sound, then raises it a step each frame. The loop stops
// below the target and RestoreBgm sets the exact value: with a target of 0.25 and a step of 0.1,
// say, it sets 0, 0.1 and 0.2 before 0.25. A target of 0 skips the loop.
engine::Task GameFindController::VictorySound() {
    bgmVolumeToRestore_ = AudioManager::BgmVolume();
    const float target = bgmVolumeToRestore_;
    AudioManager::SetBgmVolume(0);
    auto& audio = AudioManager::Instance();
    audio.PlaySfx(SFX_VICTORY);
    co_await engine::WaitRealtime{audio.GetLength(SFX_VICTORY)};
    for (float v = 0; v < target; v += kBgmRaiseStep) {
        AudioManager::SetBgmVolume(v);
        co_await engine::NextFrame{};
    }
    RestoreBgm();
}

// Leaves the volume alone while an interstitial is on screen, and does nothing when the audio
// manager is already gone, as can happen during shutdown.
void GameFindController::RestoreBgm() {
    if (AdsManager::ShowingInterstitial()) return;
    if (AudioManager::InstanceIfAlive()) AudioManager::SetBgmVolume(bgmVolumeToRestore_);
}

// Tutorials

TutorialItem* GameFindController::ShowTutorial(const std::shared_ptr<const TutorialData>& data,
                                               engine::GameObject* anchor) {
    if (!anchor) return nullptr;
    auto* item = anchor->GetComponent<TutorialItem>();
    if (!item) item = anchor->AddComponent<TutorialItem>();
    // The zoom and drag tutorials share an anchor, so this item may have served before: new data
    // and a cleared isDone have to be in place before Init.
    item->checkOnStart = false;
    item->m_Data = data;
    item->isDone = false;
    item->Init();
    return item;
}

// PlanTutorials turns the seen flags into button visibility and at most one tutorial to start.
// Only the first-play case runs on past the switch, into the chain of zoom, drag and wanted
// object.
void GameFindController::SetupTutorials() {
    tutorials_ = GameFindTutorials::Load(tutorialLibrary_);
    const auto& t = tutorials_;
    TutorialsSeen seen;
    seen.zoom = TutorialManager::HasSeenTutorial(*t.zoom);
    seen.radar = TutorialManager::HasSeenTutorial(*t.radar);
    seen.scanner = TutorialManager::HasSeenTutorial(*t.scanner);
    seen.freeHint = TutorialManager::HasSeenTutorial(*t.freeHint);
    const TutorialPlan plan = PlanTutorials(seen);
    if (parts_.radarButton) parts_.radarButton->gameObject().SetActive(plan.showRadarButton);
    if (parts_.scannerButton) parts_.scannerButton->gameObject().SetActive(plan.showScannerButton);
    using Start = TutorialPlan::Start;
    switch (plan.start) {
        case Start::None: return;
        case Start::Radar:
            ShowTutorial(t.radar, parts_.radarButton ? &parts_.radarButton->gameObject() : nullptr);
            return;
        case Start::Scanner:
            ShowTutorial(t.scanner, parts_.scannerButton ? &parts_.scannerButton->gameObject() : nullptr);
            return;
        case Start::FreeHint:
            ShowTutorial(t.freeHint, parts_.hintButton ? &parts_.hintButton->gameObject() : nullptr);
            return;
        case Start::FirstPlay: break;
    }
    // Holds back settings, shop and the hint prompt until the last tutorial of the chain
    // completes.
    isShowingTutorial_ = true;
    tutorialCompleted_ = TutorialManager::onCompleteTutorial().Connect(
        [this](const TutorialData& data) { OnTutorialCompleted(data); });
    ShowTutorial(t.zoom, parts_.pictureTutorialAnchor);
    if (auto* zoom = parts_.view.zoom)
        zoomTutorial_ = zoom->onZoomRatioChange.Connect([this](float, float ratio) {
            if (ratio >= 1) return;
            // Disconnected first, so that further changes of the same gesture do not complete the
            // tutorial again.
            zoomTutorial_.Disconnect();
            if (auto* item = parts_.pictureTutorialAnchor ? parts_.pictureTutorialAnchor->GetComponent<TutorialItem>() : nullptr)
                item->DoneTutorial();
            // Completes the tutorial when there was no anchor or item to do it, and avoids a
            // second completion when it is already marked seen.
            if (!TutorialManager::HasSeenTutorial(*tutorials_.zoom))
                TutorialManager::CompleteTutorial(*tutorials_.zoom);
        });
}

// Moves the first-play chain on: zoom leads to drag, drag to the wanted object, and that one ends
// the chain with a free hint. Ids outside the chain change nothing.
void GameFindController::OnTutorialCompleted(const TutorialData& data) {
    const auto& t = tutorials_;
    if (data.Id() == t.zoom->Id()) {
        StartDragTutorial();
    } else if (data.Id() == t.drag->Id()) {
        ShowTutorial(t.wantedObj, parts_.wantedTutorialAnchor);
        // The first find completes it.
        if (auto* rules = GetGameControl())
            connections_.emplace_back(rules->onPictureClick.Connect([this](HiddenObject* hit) {
                // A wrong tap passes null and does not count. This connection stays in
                // connections_ after the chain has ended, so the flag is what turns later finds
                // away.
                if (!hit || !isShowingTutorial_) return;
                const auto& records = tutorials_;
                if (auto* item = parts_.wantedTutorialAnchor ? parts_.wantedTutorialAnchor->GetComponent<TutorialItem>() : nullptr)
                    item->DoneTutorial();
                if (!TutorialManager::HasSeenTutorial(*records.wantedObj))
                    TutorialManager::CompleteTutorial(*records.wantedObj);
            }));
    } else if (data.Id() == t.wantedObj->Id()) {
        tutorialCompleted_.Disconnect();
        isShowingTutorial_ = false;
        UseHint(true, nullptr);
    }
}

// Any finger release completes the drag step, so listening starts only after a delay; the release
// that ends the zoom gesture could otherwise be taken for the drag.
void GameFindController::StartDragTutorial() {
    const auto& t = tutorials_;
    ShowTutorial(t.drag, parts_.pictureTutorialAnchor);
    engine::Ref<GameFindController> self(this);
    // The screen is passed as a parameter, not captured: the coroutine keeps its parameters in its
    // own frame, while captures would die with this temporary lambda before the wait ends.
    StartTask([](engine::Ref<GameFindController> screen) -> engine::Task {
        co_await engine::WaitRealtime{kDragTutorialDelay};
        auto* s = screen.get();
        auto* gestures = engine::Gestures::Current();
        if (!s || !gestures) co_return;
        s->dragTutorial_ = gestures->onFingerUp.Connect([screen](engine::Finger&) {
            auto* live = screen.get();
            if (!live) return;
            live->dragTutorial_.Disconnect();
            const auto& records = live->tutorials_;
            if (auto* item = live->parts_.pictureTutorialAnchor ? live->parts_.pictureTutorialAnchor->GetComponent<TutorialItem>() : nullptr)
                item->DoneTutorial();
            if (!TutorialManager::HasSeenTutorial(*records.drag)) TutorialManager::CompleteTutorial(*records.drag);
        });
    }(self), "Drag tutorial");
}

}  // namespace qm
