/*
 * Fills the engine's registries at one point: framework, toast and loading-screen templates first,
 * then a builder function for each scene name.
 */
#include "framework/SceneTable.h"

#include "analytics/ToastMessage.h"
#include "engine/Engine.h"
#include "framework/FrameworkTemplates.h"
#include "framework/LoadingScreenTemplate.h"
#include "framework/samples/SampleScreens.h"

namespace qm {

void RegisterScenes(engine::Engine& engine) {
    RegisterFrameworkTemplates(engine);
    ToastMessage::RegisterTemplate(engine.templates());
    RegisterLoadingScreenTemplate(engine);
    engine::SceneManager& scenes = engine.scenes();
    // The names are lookup keys: DGameController opens one with Manager::Load("DTop"), so a rename
    // here must reach such callers too.
    scenes.RegisterBuilder("DMain", samples::BuildDMainScene);
    scenes.RegisterBuilder("DTop", samples::BuildDTopScene);
    scenes.RegisterBuilder("DSelect", samples::BuildDSelectScene);
    scenes.RegisterBuilder("DGame", samples::BuildDGameScene);
    scenes.RegisterBuilder("DPopup", samples::BuildDPopupScene);
    scenes.RegisterBuilder("DLoading", samples::BuildDLoadingScene);
    scenes.RegisterBuilder("Template", samples::BuildTemplateScene);
}

}  // namespace qm
