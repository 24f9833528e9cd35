/*
 * Fills the engine's registries by name: the two framework templates first, then a builder
 * function for each sample scene. The builders are handed over here, not called. Until this has
 * run, LoadingAnywhere::Init finds no template and only logs an error.
 */
#include "framework/FrameworkScenes.h"

#include "engine/Engine.h"
#include "framework/FrameworkTemplates.h"
#include "framework/LoadingScreenTemplate.h"
#include "framework/samples/SampleScreens.h"

namespace qm {

void RegisterFrameworkScenes(engine::Engine& engine) {
    RegisterFrameworkTemplates(engine);
    RegisterLoadingScreenTemplate(engine);
    engine::SceneManager& scenes = engine.scenes();
    scenes.RegisterBuilder("DMain", samples::BuildDMainScene);
    scenes.RegisterBuilder("DTop", samples::BuildDTopScene);
    scenes.RegisterBuilder("DSelect", samples::BuildDSelectScene);
    scenes.RegisterBuilder("DGame", samples::BuildDGameScene);
    scenes.RegisterBuilder("DPopup", samples::BuildDPopupScene);
    scenes.RegisterBuilder("DLoading", samples::BuildDLoadingScene);
    scenes.RegisterBuilder("Template", samples::BuildTemplateScene);
}

}  // namespace qm
