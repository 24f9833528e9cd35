#include "app/DevSceneEntry.h"

#include "ads/AdmobAddTestDevice.h"
#include "ads/AdsManager.h"
#include "ads/CacheAdmobAd.h"
#include "ads/FirebaseRemoteConfigHelper.h"
#include "ads/HandleAdsManagerMessage.h"
#include "ads/ShowAdOnAppResume.h"
#include "analytics/FirebaseManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "framework/Manager.h"
#include "services/LocalizationTool/DataService.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/SQLDataManager.h"

namespace qm::app {

namespace {

// The install ends within its own time budget, whether it worked or not.
bool LocalizationSettled() {
    const localization::SQLDataManager* manager = localization::SQLDataManager::instance();
    return !manager || !manager->dataService() || !manager->dataService()->installing();
}

}  // namespace

void DevSceneEntry::Start() {
    if (!FirebaseManager::instance()) {
        engine::GameObject* analytics = engine::GameObject::Create("Firebase");
        analytics->MarkPersistent();
        analytics->AddComponent<FirebaseManager>();
    }
    if (!FirebaseRemoteConfigHelper::instance()) {
        engine::GameObject* remote = engine::GameObject::Create("FirebaseRemoteConfig");
        remote->MarkPersistent();
        remote->AddComponent<FirebaseRemoteConfigHelper>();
    }
    // Before the ads manager, as the boot does: each rewarded placement keeps its own ads.
    CacheAdmobAd::SetSameAdTypeShareCache(false);
    AdmobAddTestDevice::Init();
    AdsManager::Instance();      // initialises itself as it wakes
    if (!HandleAdsManagerMessage::instance()) {
        engine::GameObject* hooks = engine::GameObject::Create("AdHooks");
        hooks->MarkPersistent();
        hooks->AddComponent<HandleAdsManagerMessage>();
        hooks->AddComponent<ShowAdOnAppResume>();
    }
    localization::LocalizationController::SqlDataManager();
    StartTask(
        [](std::function<void()> then) -> engine::Task {
            co_await engine::WaitUntil{LocalizationSettled};
            if (then) then();
        }(open),
        "Developer screen entry");
}

void DevSceneEntry::OpenScreen(const std::string& sceneName) {
    auto* entry = engine::GameObject::Create(sceneName + " entry")->AddComponent<DevSceneEntry>();
    // A game screen logs its events as it opens: analytics must have settled by then.
    entry->open = [entry = engine::Ref<DevSceneEntry>(entry), sceneName] {
        if (!entry) return;
        entry->StartTask(
            [](std::string name) -> engine::Task {
                auto settled = [] { return FirebaseManager::readinessSettled(); };
                co_await engine::WaitUntil{settled};
                Manager::Load(name);
            }(sceneName),
            "Screen entry");
    };
}

}  // namespace qm::app
