#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace qm {

class EndlessController;

// The result panel of a run: the score, the best score, and the ways on: `Revive` (+30 s after
// an earned rewarded ad, once per run), `Replay` and `Home`. Showing it counts the play and
// keeps the best score in the leaderboard.
class EndLessResultStage : public engine::Component {
public:
    static constexpr double kReviveFadeSeconds = 0.2;

    struct Parts {
        engine::GameObject* panel = nullptr;  // shown and hidden as a whole
        engine::CanvasGroup* canvasGroup = nullptr;
        engine::Text* textScore = nullptr;
        engine::Text* textHighScore = nullptr;
        engine::Button* playAgain = nullptr;
        engine::Button* home = nullptr;
        engine::Button* revive = nullptr;
        EndlessController* controller = nullptr;
    };
    void SetParts(const Parts& parts);

    engine::Event<> onPlayAgain;
    engine::Event<> onRevive;

    void ShowResult();
    void OnClickRevive();
    void ClickPlayAgain();
    void ClickHome();

    bool canRevive() const { return canRevive_; }
    bool showing() const;

private:
    int RunScore() const;
    void LogEnd() const;
    void Hide();
    engine::Task CoRevive();

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::CanvasGroup> group_;
    engine::Ref<engine::Text> textScore_, textHighScore_;
    engine::Ref<engine::Button> playAgain_, home_, revive_;
    engine::Ref<EndlessController> controller_;
    engine::ScopedConnection playAgainClick_, homeClick_, reviveClick_;
    bool canRevive_ = true;
    // A revive asked for and not answered yet, and one granted: each run gets one.
    bool reviveAsked_ = false;
    bool revived_ = false;
    // A way out taken: a second tap while its interstitial loads does nothing.
    bool leaving_ = false;
};

}  // namespace qm
