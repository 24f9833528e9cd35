#pragma once
#include <string>

#include "endless/EndlessStageData.h"
#include "engine/core/Object.h"
#include "framework/Controller.h"

namespace qm {

class EndlessController;

// The shell screen of one endless run: hands the run its stage when the screen first becomes
// active, reloads itself for `Replay`, and shows the banner once shown.
class MiniGameController : public Controller {
public:
    static constexpr const char* MINIGAME_SCENE_NAME = "MiniGame";

    EndlessStageData stageData;
    void SetRun(EndlessController* run);
    EndlessController* run() const { return run_.get(); }

    std::string SceneName() const override { return MINIGAME_SCENE_NAME; }
    void OnShown() override;
    // The back key leaves the run as its back button does.
    void OnKeyBack() override;
    // Loads the stage list (for a button).
    void Back();

    void Start() override;

private:
    engine::Ref<EndlessController> run_;
    engine::ScopedConnection playAgain_;
    bool started_ = false;
};

}  // namespace qm
