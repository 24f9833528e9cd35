/*
 * Keeps one loading screen per engine and passes Show and Hide on to it. Show builds the screen
 * through Init when there is none, while Hide works only on one that already exists. The state
 * holds the scene object and not the interface, so each call looks the interface up again and
 * notices when the object is gone.
 */
#include "framework/LoadingAnywhere.h"

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Templates.h"
#include "framework/ILoadingScreen.h"

namespace qm {

namespace {

// Lives in the current engine's context: a new engine starts with no loading screen.
struct LoadingState {
    engine::Engine* engine = nullptr;
    // The screen's object; the interface is looked up on it, so a destroyed screen reads
    // as gone instead of dangling.
    engine::Ref<engine::GameObject> screenObject;
    bool isInitialized = false;
    float minimumLoadTime = LoadingAnywhere::kDefaultMinimumLoadTime;
};

LoadingState& Instance() {
    engine::Engine& engine = engine::Engine::Current();
    LoadingState& state = engine.context<LoadingState>();
    state.engine = &engine;
    return state;
}

// Inactive children are searched too, because the screen is switched off between showings.
ILoadingScreen* ScreenOf(const engine::GameObject* object) {
    return object ? object->GetComponentInChildren<ILoadingScreen>(true) : nullptr;
}

}  // namespace

std::string LoadingAnywhere::TemplatePath() {
    return std::string(kTemplateFolder) + "/" + kTemplateName;
}

void LoadingAnywhere::Init() {
    LoadingState& state = Instance();
    if (state.isInitialized) {
        if (ScreenOf(state.screenObject.get())) return;
        // Someone destroyed the screen: build a new one rather than talk to nothing.
        engine::Log::Error("The loading screen was destroyed; creating it again");
        // Cleared before the rebuild, so if that fails isInitialized() answers false and the next
        // call tries again.
        state.isInitialized = false;
    }
    const std::string path = TemplatePath();
    engine::GameObject* made = state.engine->templates().Instantiate(path);
    if (!made) {
        engine::Log::Error("Loading screen template \"{}\" is not registered; no loading screen",
                           path);
        return;
    }
    ILoadingScreen* screen = ScreenOf(made);
    if (!screen) {
        engine::Log::Error("Loading screen template \"{}\" carries no loading screen", path);
        // Removes the unusable object, so repeated tries do not pile up copies in the scene.
        engine::GameObject::Destroy(made);
        return;
    }
    // Keeps the screen's own object and not the template's root: the interface may sit on a child,
    // and this is the object that gets switched on and off.
    state.screenObject = &screen->ScreenObject();
    screen->ScreenObject().SetActive(false);
    state.isInitialized = true;
}

void LoadingAnywhere::Show() {
    Init();
    if (ILoadingScreen* screen = loadingScreenCached()) screen->Show();
}

// Does not create a screen: hiding before the first showing only logs an error.
void LoadingAnywhere::Hide() {
    LoadingState& state = Instance();
    ILoadingScreen* screen = state.isInitialized ? ScreenOf(state.screenObject.get()) : nullptr;
    if (!screen) {
        engine::Log::Error("Loading Screen hasn't been initialized");
        return;
    }
    screen->Hide();
}

// Stays true after the screen's object is destroyed, until the next Init notices;
// loadingScreenCached() checks the object itself.
bool LoadingAnywhere::isInitialized() {
    return Instance().isInitialized;
}

ILoadingScreen* LoadingAnywhere::loadingScreenCached() {
    LoadingState& state = Instance();
    return state.isInitialized ? ScreenOf(state.screenObject.get()) : nullptr;
}

float LoadingAnywhere::MinimumLoadTime() {
    return Instance().minimumLoadTime;
}

void LoadingAnywhere::SetMinimumLoadTime(float seconds) {
    // An infinite minimum would keep a hide waiting forever, and NaN would make its comparison
    // false at once. Zero is accepted and ends the wait without a delay.
    if (!std::isfinite(seconds) || seconds < 0) {
        engine::Log::Error("Minimum load time {} is not a length of time; keeping {}", seconds,
                           Instance().minimumLoadTime);
        return;
    }
    Instance().minimumLoadTime = seconds;
}

void LoadingAnywhere::ResetForTests() { engine::Engine::ResetCurrentContext<LoadingState>(); }

}  // namespace qm
