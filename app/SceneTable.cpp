/*
 * Hands the engine, or its template registry, to each subsystem in turn so that scenes and
 * templates can be found by name. The gallery and leaderboard preview registrations store builders
 * and open nothing themselves, so this has to run before any of those scenes is asked for.
 */
#include "app/SceneTable.h"

#include "ads/AdMobManager.h"
#include "analytics/ToastMessage.h"
#include "app/AdsDevScene.h"
#include "app/DevSceneEntry.h"
#include "app/LeaderBoardPreview.h"
#include "app/ScreenGalleryScene.h"
#include "app/ShopWinPreview.h"
#include "app/StoryHome.h"
#include "endless/EndlessLeaderBoardScene.h"
#include "endless/EndlessScenes.h"
#include "endless/PickerFieldScene.h"
#include "engine/Engine.h"
#include "framework/FrameworkScenes.h"
#include "game/GameScenes.h"
#include "game/ShopWinScenes.h"
#include "menus/PopupScenes.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/Tutorial/TutorialTemplates.h"
#include "story/StoryScenes.h"

namespace qm::app {

void RegisterScenes(engine::Engine& engine) {
    RegisterFrameworkScenes(engine);
    // The localisation lookup is handed over as a function and is not called here.
    ToastMessage::RegisterTemplate(engine.templates(), localization::LocalizationController::Localize);
    TutorialTemplates::Register(engine.templates());
    RegisterPopupScenes(engine);
    RegisterEndlessLeaderBoardScene(engine);
    RegisterScreenGallery(engine);
    RegisterPickerFieldScene(engine);
    // The opener of developer scenes is passed in as an argument, so the endless scenes receive it
    // from the executable's own code.
    RegisterEndlessScenes(engine, DevSceneEntry::OpenScreen);
    RegisterGameScenes(engine);
    RegisterShopWinScenes(engine);
    RegisterLeaderBoardPreview(engine);
    RegisterAdsDevScreen(engine);
    RegisterStoryScenes(engine);
    RegisterStoryHome(engine);
    RegisterShopWinPreviews(engine);
    // The AdMob adapter, found by the ads manager under its template name.
    AdMobManager::RegisterTemplate(engine.templates());
}

}  // namespace qm::app
