#pragma once
#include <any>
#include <optional>
#include <string>

#include "data/StageData.h"
#include "engine/core/Object.h"
#include "framework/Controller.h"
#include "game/GameFindSceneData.h"
#include "game/GameFindTutorials.h"
#include "game/StagePlayView.h"
#include "services/Tutorial/TutorialLibrary.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace qm {

class DarkenUIDuringPowerup;
class FloatingGetHintPrompt1;
class TranstionAnimtatonControl;
class TutorialItem;
class HiddenObjectData;
struct TutorialData;

// The screen "GameFind": plays one stage. Hands the stage to the find rules, shows its title,
// counts the time played, runs the tutorials, answers the hint and powerup buttons and adds
// "Win" a second after the rules report the win.
class GameFindController : public Controller {
public:
    static constexpr const char* GAMEFIND_SCENE_NAME = "GameFind";
    static constexpr const char* SETTING_SCENE_NAME = "Setting";
    static constexpr const char* SHOP_SCENE_NAME = "Shop";
    static constexpr const char* WIN_SCENE_NAME = "Win";
    static constexpr const char* POPUP_SCENE_NAME = "Popup";
    static constexpr const char* STAGESELECT_SCENE_NAME = "StageSelect";
    static constexpr const char* BGM_GAME_DEFAULT = "THEME_MUSIC_1";
    static constexpr const char* BGM_GAME_CHRISTMAS = "CHRISTMAS_theme_sound_1";
    static constexpr const char* SFX_VICTORY = "VICTORY_3";
    static constexpr const char* kOpenFailedText = "This stage could not be opened.";
    static constexpr float kTimerStep = 0.1f;
    static constexpr float kWinDelay = 1;
    static constexpr float kBgmRaiseStep = 0.05f;
    static constexpr float kDragTutorialDelay = 1;

    enum class GameState { Playing = 1, Win = 2 };

    // The screen's parts, made by its scene builder.
    struct Parts {
        StagePlayView view;
        engine::Text* stageTitle = nullptr;
        engine::Text* timeText = nullptr;
        engine::Button* hintButton = nullptr;
        engine::Button* scannerButton = nullptr;
        engine::Button* radarButton = nullptr;
        engine::Button* shopButton = nullptr;
        engine::Button* settingButton = nullptr;
        engine::Button* floatingHintButton = nullptr;
        FloatingGetHintPrompt1* floatingGetHintPrompt = nullptr;
        DarkenUIDuringPowerup* coverUIDuringPowerup = nullptr;
        TranstionAnimtatonControl* transtionSceneAnim = nullptr;
        // Where the first-play bubbles point: the picture's middle and the wanted strip.
        engine::GameObject* pictureTutorialAnchor = nullptr;
        engine::GameObject* wantedTutorialAnchor = nullptr;
    };

    // The live game screen, or null.
    static GameFindController* instance();
    static void LoadGame(const GameFindSceneData& sceneData);

    void SetParts(const Parts& parts) { parts_ = parts; }
    const Parts& parts() const { return parts_; }

    std::string SceneName() const override { return GAMEFIND_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnShown() override;
    void OnReFocus() override;
    void OnKeyBack() override;
    void Update() override;
    void OnDestroy() override;

    void Retry();
    FindHiddenObjectRuler* GetGameControl() const { return parts_.view.ruler; }
    void OnSettingBtn();
    void OnShopBtn();
    void OnGetHintBtn();
    void OnFloatingGetHintBtn();
    void OnWantedItemClick(const HiddenObjectData& hiddenObjectData);
    void OnPowerupButton(int itemId);
    // A hint for the object (the first wanted one when null); spends one unless free. False
    // when the rules refuse, and then nothing is spent.
    bool UseHint(bool isFree, const HiddenObjectData* hiddenObjectData);
    void ToggleHintButton(bool show);
    void StartDragTutorial();

    GameState gameState() const { return gameState_; }
    bool paused() const { return paused_; }
    bool IsShowingTutorial() const { return isShowingTutorial_; }
    const GameFindTutorials& tutorials() const { return tutorials_; }
    const StageData& stageData() const { return stageData_; }
    // Seconds played, in whole tenths.
    double timePlayed() const;
    float bgmVolumeToRestore() const { return bgmVolumeToRestore_; }

private:
    bool OpenStage(const StageData& stage);
    void FailOpen(const StageData& stage);
    void OnWin();
    engine::Task WinSequence();
    engine::Task VictorySound();
    void RestoreBgm();
    void OpenShop(const char* eventName);
    void AddOnTop(const std::string& sceneName, std::any data = {}, Manager::Callback onHidden = {});
    bool ScanRunning() const;
    void SetupTutorials();
    TutorialItem* ShowTutorial(const std::shared_ptr<const TutorialData>& data, engine::GameObject* anchor);
    void OnTutorialCompleted(const TutorialData& data);

    Parts parts_;
    TutorialLibrary tutorialLibrary_;
    GameFindTutorials tutorials_;
    StageData stageData_;
    std::string stageLogKey_;
    GameState gameState_ = GameState::Playing;
    bool paused_ = false;
    bool isShowingTutorial_ = false;
    bool opened_ = false;
    float bgmVolumeToRestore_ = 1;
    float timerAccumulator_ = 0;
    int tenthsPlayed_ = 0;
    std::vector<engine::ScopedConnection> connections_;
    engine::ScopedConnection zoomTutorial_;
    engine::ScopedConnection tutorialCompleted_;
    engine::ScopedConnection dragTutorial_;
};

}  // namespace qm
