/*
 * Registers two scene builders with the engine: one for the game screen under its name constant,
 * and one for "DStage". The second creates an object with a single component, whose Start fetches
 * stage 1_1, builds the play view and plays the stage in it.
 */
#include "game/GameScenes.h"

#include "analytics/FirebaseManager.h"
#include "data/GameDatabase.h"
#include "data/DataService.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/GameFindController.h"
#include "game/GameFindScene.h"
#include "game/StagePlayView.h"

namespace qm {

namespace {

// Plays stage 1_1 once the scene is whole.
class DeveloperStage : public engine::Component {
public:
    void Start() override {
        // Wrong taps and finds log events; without the boot nothing else starts analytics.
        if (!FirebaseManager::instance()) engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
        auto stage = GameDatabase::Service().GetStageData(1, 1);
        if (!stage) {
            engine::Log::Error("DStage: stage 1_1 is not in the content database");
            return;
        }
        // The stage is looked up before the view is built, so a missing one leaves just the log
        // line and no half-made view.
        auto view = StagePlayView::Build();
        view.root->SetParent(&gameObject());
        if (!view.Play(*stage)) return;
        // Reached only after Play has returned true, so a stage that fails to play gets no win
        // handler.
        view.ruler->onWin.Connect([] { engine::Log::Info("DStage won"); });
    }
};

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.scenes().RegisterBuilder(GameFindController::GAMEFIND_SCENE_NAME, BuildGameFindScene);
    engine.scenes().RegisterBuilder("DStage", [](engine::Scene&) {
        engine::GameObject::Create("DStage")->AddComponent<DeveloperStage>();
    });
}

}  // namespace qm
