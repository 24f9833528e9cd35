#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>

#include "data/StageData.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/Controller.h"
#include "game/WinNext.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace qm {

// The win screen, added over the game screen once a stage is won: records the win (which opens
// what follows), says what comes next and leads on to the next stage, a replay or the stage
// list, each after the interstitial check. A play's win is recorded once, however often the
// screen is opened over it. The back key does nothing here.
class WinController : public Controller {
public:
    static constexpr const char* WIN_SCENE_NAME = "Win";
    static constexpr const char* RATE_POPUP_SCENE_NAME = "RatePopup";

    struct Parts {
        engine::Text* stageTitle = nullptr;
        engine::GameObject* nextStagePanel = nullptr;
        engine::GameObject* nextStoryPanel = nullptr;
        engine::Text* nextStoryName = nullptr;
        engine::Text* nextButtonText = nullptr;
        engine::Text* comingSoonText = nullptr;
        engine::Button* next = nullptr;
        engine::Button* retry = nullptr;
        engine::Button* home = nullptr;
    };
    void SetParts(const Parts& parts);

    std::string SceneName() const override { return WIN_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnShown() override;
    void OnKeyBack() override {}

    void OnNextBtn();
    void OnRetryBtn();
    void OnHomeBtn();
    void LoadNextStage();

    const std::optional<StageData>& stageData() const { return stageData_; }
    const WinNext& next() const { return next_; }
    // Whether this screen recorded the win (false for a play already recorded).
    bool recordedWin() const { return recorded_; }

private:
    // Runs `go` after the interstitial check; later presses wait for the first.
    void Navigate(std::function<void()> go);
    void GoHome();
    void ShowNext();

    std::optional<StageData> stageData_;
    WinNext next_;
    bool activated_ = false;
    bool recorded_ = false;
    bool rateOffered_ = false;
    bool navigating_ = false;
    engine::Ref<engine::Text> m_StageTitle;
    engine::Ref<engine::GameObject> m_NextStagePanel;
    engine::Ref<engine::GameObject> m_NextStoryPanel;
    engine::Ref<engine::Text> m_NextStoryName;
    engine::Ref<engine::Text> m_NextButtonText;
    engine::Ref<engine::Text> m_ComingSoonText;
    engine::Ref<engine::Button> m_Retry;
    engine::ScopedConnection nextClick_, retryClick_, homeClick_;
};

}  // namespace qm
