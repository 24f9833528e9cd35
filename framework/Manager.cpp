#include "framework/Manager.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/Templates.h"
#include "framework/CameraDestroyer.h"
#include "framework/Controller.h"
#include "framework/FrameworkTemplates.h"
#include "framework/ManagerObject.h"
#include "framework/SceneAnimation.h"

namespace qm {

namespace {

constexpr int kLoadingSortingOrder = 98;
constexpr const char* kManagerObjectTemplate = "ManagerObject";

// A stack entry; the controller is null for a scene that came without one. The scene handle
// is kept here too so that such a scene can still be unloaded.
struct StackEntry {
    engine::Ref<Controller> controller;
    engine::SceneHandle scene = 0;
    bool opening = false;  // stacked and not yet shown
    bool closing = false;  // its hide has been asked for
};

// A record waiting for its scene. Scenes arrive in the order their loads were started, which
// is not the order of the requests (a full screen loads only once its fade-out has ended), so
// each scene takes the oldest record requested for its own name and mode.
struct Request {
    std::string sceneName;
    engine::LoadSceneMode mode = engine::LoadSceneMode::Additive;
    Manager::Data record;
};

struct ManagerState {
    engine::Engine* engine = nullptr;
    std::vector<StackEntry> m_ControllerStack;  // back = front-most screen
    std::deque<Request> m_DataQueue;
    bool m_LoadingActive = false;
    std::string m_MainSceneName;
    engine::Ref<Controller> m_MainController;
    std::string m_LoadingSceneName;
    engine::Ref<Controller> m_LoadingController;
    engine::Color shieldColor{0, 0, 0, 0.45f};
    float sceneFadeDuration = 0.15f;
    float sceneAnimationDuration = 0.283f;
    engine::Ref<ManagerObject> object;
    engine::ScopedConnection sceneLoaded;
};

void CreateManagerObject(ManagerState& state) {
    engine::Engine& engine = *state.engine;
    engine::GameObject* made = engine.templates().Instantiate(kManagerObjectTemplate);
    if (!made) {
        engine::Log::Error("Template \"{}\" is not registered; building the default manager object",
                           kManagerObjectTemplate);
        RegisterFrameworkTemplates(engine);
        made = engine.templates().Instantiate(kManagerObjectTemplate);
    }
    if (!made) return;
    made->SetName("ManagerObject");
    state.object = made->GetComponent<ManagerObject>();
    if (!state.object)
        engine::Log::Error("Template \"{}\" carries no ManagerObject", kManagerObjectTemplate);
}

// The state lives in the current engine's context: a new engine starts a new stack.
ManagerState& Instance() {
    engine::Engine& engine = engine::Engine::Current();
    ManagerState& state = engine.context<ManagerState>();
    if (state.engine) return state;
    state.engine = &engine;
    engine.time().SetTargetFrameRate(60);
    state.sceneLoaded =
        engine.scenes().sceneLoaded.Connect([](engine::Scene& scene, engine::LoadSceneMode mode) {
            Manager::OnSceneLoaded(scene, mode);
        });
    CreateManagerObject(state);
    return state;
}

// A request for a scene nobody can build would leave its data queued for the next screen.
bool CanLoad(const std::string& sceneName) {
    if (Instance().engine->scenes().HasBuilder(sceneName)) return true;
    engine::Log::Error("Scene \"{}\" is not registered; nothing is loaded", sceneName);
    return false;
}

void CallGuarded(const char* where, const Manager::Callback& callback) {
    if (callback) engine::Guarded(where, callback);
}

// The oldest record requested for this scene; an empty one when nobody asked for it.
Manager::Data TakeRecord(ManagerState& state, const std::string& sceneName,
                         engine::LoadSceneMode mode) {
    auto& queue = state.m_DataQueue;
    auto it = std::find_if(queue.begin(), queue.end(), [&](const Request& request) {
        return request.sceneName == sceneName && request.mode == mode;
    });
    if (it == queue.end()) return {};
    Manager::Data record = std::move(it->record);
    queue.erase(it);
    return record;
}

// A stacked screen is still on its way in or out, so input must stay blocked.
bool ChangeUnderWay(const ManagerState& state) {
    for (const Request& request : state.m_DataQueue)
        if (request.mode == engine::LoadSceneMode::Additive) return true;
    // A screen destroyed behind the manager's back will never finish; it holds nothing up.
    for (const StackEntry& entry : state.m_ControllerStack)
        if ((entry.opening || entry.closing) && entry.controller) return true;
    return false;
}

void ShieldOffWhenIdle(ManagerState& state) {
    if (ChangeUnderWay(state)) return;
    if (ManagerObject* object = state.object.get()) object->ShieldOff();
}

// The topmost entry holding the controller.
std::optional<size_t> IndexOf(const ManagerState& state, const Controller* controller) {
    for (size_t i = state.m_ControllerStack.size(); i-- > 0;)
        if (state.m_ControllerStack[i].controller.get() == controller) return i;
    return std::nullopt;
}

// Takes the entry off the stack and unloads its scene; true when it was the top.
bool RemoveEntry(ManagerState& state, size_t index) {
    auto& stack = state.m_ControllerStack;
    const bool wasTop = index + 1 == stack.size();
    const engine::SceneHandle scene = stack[index].scene;
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(index));
    if (state.engine->scenes().Find(scene)) state.engine->scenes().UnloadSceneAsync(scene);
    return wasTop;
}

void ReFocusTop(ManagerState& state) {
    if (state.m_ControllerStack.empty()) return;
    if (Controller* top = state.m_ControllerStack.back().controller.get())
        engine::Guarded("OnReFocus", [top] { top->OnReFocus(); });
}

// Switches the screen below the controller's entry on or off. A screen still hiding there is
// left alone to finish its hide; the one under it is what a full screen covers.
void SwitchBelow(ManagerState& state, const Controller* controller, bool active) {
    const std::optional<size_t> index = IndexOf(state, controller);
    if (!index) return;
    for (size_t i = *index; i-- > 0;) {
        const StackEntry& entry = state.m_ControllerStack[i];
        if (entry.closing) continue;
        if (Controller* below = entry.controller.get()) below->gameObject().SetActive(active);
        return;
    }
}

}  // namespace

Manager::Data::Data(std::any data_, Callback onShown_, Callback onHidden_)
    : data(std::move(data_)), onShown(std::move(onShown_)), onHidden(std::move(onHidden_)) {}

void Manager::Load(const std::string& sceneName, std::any data) {
    ManagerState& state = Instance();
    ManagerObject* object = state.object.get();
    // Between the fade-out and the new screen's arrival a second load would overwrite the
    // scene name and leave its record for someone else: it is refused like one mid-fade.
    if (object && (object->GetState() == ManagerObject::State::SHIELD_FADE_IN ||
                   object->GetState() == ManagerObject::State::SHIELD_FADE_OUT ||
                   object->GetState() == ManagerObject::State::SCENE_LOADING)) {
        engine::Log::Warning("Scene is fading in/out, this load will be ignored");
        return;
    }
    if (!CanLoad(sceneName)) return;
    state.m_DataQueue.push_back(
        {sceneName, engine::LoadSceneMode::Single, Data(std::move(data), nullptr, nullptr)});
    state.m_MainSceneName = sceneName;
    if (object) {
        object->FadeOutScene();
    } else {
        engine::Log::Error("The manager object is gone; loading \"{}\" without a fade", sceneName);
        OnFadedOut();
    }
}

void Manager::Add(const std::string& sceneName, std::any data, Callback onShown,
                  Callback onHidden) {
    ManagerState& state = Instance();
    if (!CanLoad(sceneName)) return;
    state.m_DataQueue.push_back({sceneName, engine::LoadSceneMode::Additive,
                                 Data(std::move(data), std::move(onShown), std::move(onHidden))});
    if (ManagerObject* object = state.object.get()) object->ShieldOn();
    state.engine->scenes().LoadScene(sceneName, engine::LoadSceneMode::Additive);
}

void Manager::Close() {
    ManagerState& state = Instance();
    auto& stack = state.m_ControllerStack;
    if (stack.empty()) return;
    // Closing the bottom screen would leave nothing to see or tap.
    if (stack.size() == 1) {
        engine::Log::Warning("The last screen is not closed; load the next one instead");
        return;
    }
    SwitchBelow(state, stack.back().controller.get(), true);
    if (ManagerObject* object = state.object.get()) object->ShieldOn();
    stack.back().closing = true;
    Controller* top = stack.back().controller.get();
    if (!top) {
        // A scene without a controller has nothing to animate: it simply goes.
        if (RemoveEntry(state, stack.size() - 1)) ReFocusTop(state);
        ShieldOffWhenIdle(state);
        return;
    }
    if (!top->Animation) {
        engine::Log::Error("{} has no scene animation; it is closed without one", top->SceneName());
        OnHidden(top);
        return;
    }
    top->Hide();
}

Controller* Manager::TopController() {
    ManagerState& state = Instance();
    return state.m_ControllerStack.empty() ? nullptr
                                           : state.m_ControllerStack.back().controller.get();
}

int Manager::stackCount() {
    return static_cast<int>(Instance().m_ControllerStack.size());
}

Controller* Manager::MainController() {
    return Instance().m_MainController.get();
}

const std::string& Manager::LoadingSceneName() {
    return Instance().m_LoadingSceneName;
}

void Manager::SetLoadingSceneName(const std::string& sceneName) {
    ManagerState& state = Instance();
    state.m_LoadingSceneName = sceneName;
    state.engine->scenes().LoadScene(sceneName, engine::LoadSceneMode::Additive);
}

void Manager::LoadingAnimation(bool active) {
    ManagerState& state = Instance();
    Controller* overlay = state.m_LoadingController.get();
    if (!overlay) return;
    state.m_LoadingActive = active;
    overlay->gameObject().SetActive(active);
}

bool Manager::loadingActive() {
    return Instance().m_LoadingActive;
}

bool Manager::IsActiveShield() {
    ManagerState& state = Instance();
    ManagerObject* object = state.object.get();
    return (object && object->Active()) || state.m_LoadingActive;
}

engine::Color Manager::ShieldColor() {
    return Instance().shieldColor;
}
void Manager::SetShieldColor(engine::Color color) {
    Instance().shieldColor = color;
}
float Manager::SceneFadeDuration() {
    return Instance().sceneFadeDuration;
}
void Manager::SetSceneFadeDuration(float seconds) {
    Instance().sceneFadeDuration = seconds;
}
float Manager::SceneAnimationDuration() {
    return Instance().sceneAnimationDuration;
}
void Manager::SetSceneAnimationDuration(float seconds) {
    Instance().sceneAnimationDuration = seconds;
}

ManagerObject* Manager::Object() {
    ManagerState* state = engine::Engine::CurrentContextOrNull<ManagerState>();
    return state ? state->object.get() : nullptr;
}

void Manager::SetObject(ManagerObject* object) {
    Instance().object = object;
}

void Manager::OnShown(Controller* controller) {
    ManagerState& state = Instance();
    if (!controller) return;
    if (auto index = IndexOf(state, controller)) state.m_ControllerStack[*index].opening = false;
    if (controller->FullScreen && state.m_ControllerStack.size() > 1)
        SwitchBelow(state, controller, false);
    engine::Guarded("OnShown", [controller] { controller->OnShown(); });
    CallGuarded("onShown", controller->Data().onShown);
    ShieldOffWhenIdle(state);
}

void Manager::OnHidden(Controller* controller) {
    ManagerState& state = Instance();
    if (!controller) return;
    engine::Guarded("OnHidden", [controller] { controller->OnHidden(); });
    // Copied: the callback may open or close screens and so change the record.
    Callback onHidden = controller->Data().onHidden;
    CallGuarded("onHidden", onHidden);
    // The entry that goes is this screen's own: a screen opened meanwhile may be above it.
    if (auto index = IndexOf(state, controller))
        if (RemoveEntry(state, *index)) ReFocusTop(state);
    ShieldOffWhenIdle(state);
}

bool Manager::ScreenChangeUnderWay() {
    return ChangeUnderWay(Instance());
}

void Manager::OnFadedIn() {
    ManagerState& state = Instance();
    // A screen added during the fade is still opening: the curtain hands over to the shield.
    if (ChangeUnderWay(state))
        if (ManagerObject* object = state.object.get()) object->ShieldOn();
    if (Controller* main = state.m_MainController.get())
        engine::Guarded("OnShown", [main] { main->OnShown(); });
}

void Manager::OnFadedOut() {
    ManagerState& state = Instance();
    if (Controller* main = state.m_MainController.get())
        engine::Guarded("OnHidden", [main] { main->OnHidden(); });
    if (!state.engine->scenes().LoadScene(state.m_MainSceneName, engine::LoadSceneMode::Single)) {
        // Nothing will arrive: take the record back and uncover the screen we still have.
        TakeRecord(state, state.m_MainSceneName, engine::LoadSceneMode::Single);
        if (ManagerObject* object = state.object.get()) object->FadeInScene();
    }
}

void Manager::ActivatePreviousController(bool active) {
    ManagerState& state = Instance();
    if (state.m_ControllerStack.empty()) return;
    ActivatePreviousController(state.m_ControllerStack.back().controller.get(), active);
}

void Manager::ActivatePreviousController(Controller* controller, bool active) {
    ManagerState& state = Instance();
    // The topmost entry holding the controller; the one directly below it is switched.
    for (size_t i = state.m_ControllerStack.size(); i-- > 0;) {
        if (state.m_ControllerStack[i].controller.get() != controller) continue;
        if (i == 0) return;
        if (Controller* below = state.m_ControllerStack[i - 1].controller.get())
            below->gameObject().SetActive(active);
        return;
    }
}

void Manager::Unload() {
    ManagerState& state = Instance();
    if (!state.m_ControllerStack.empty()) RemoveEntry(state, state.m_ControllerStack.size() - 1);
}

void Manager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) {
    ManagerState& state = Instance();
    Controller* controller = GetController(scene);
    const bool single = mode == engine::LoadSceneMode::Single;
    // Loaded as a full screen it is one: the fade that brought it must end.
    if (controller && !single && !state.m_LoadingSceneName.empty() &&
        controller->SceneName() == state.m_LoadingSceneName) {
        controller->SetupCanvas(kLoadingSortingOrder);
        state.m_LoadingController = controller;
        controller->gameObject().MarkPersistent();
        LoadingAnimation(false);
        return;
    }
    Data record = TakeRecord(state, scene.name(), mode);
    if (single) state.m_ControllerStack.clear();
    ManagerObject* object = state.object.get();
    if (!controller) {
        // Nothing can show it or take its record; the entry stays so that Close can unload it.
        engine::Log::Error("Scene \"{}\" has no controller; its screen stays empty",
                           scene.name());
        state.m_ControllerStack.push_back({nullptr, scene.handle()});
        if (!single) {
            ShieldOffWhenIdle(state);
        } else {
            state.m_MainController = nullptr;
            if (object)
                object->FadeInScene();
            else
                OnFadedIn();
        }
        return;
    }
    record.scene = scene.handle();
    state.m_ControllerStack.push_back({controller, scene.handle()});
    state.m_ControllerStack.back().opening = stackCount() != 1;
    controller->SetData(std::move(record));

    controller->SetupCanvas(stackCount() - 1);
    controller->CreateShield();
    engine::Guarded("OnActive", [controller] { controller->OnActive(controller->Data().data); });

    if (stackCount() != 1) {
        if (controller->Animation) {
            controller->Show();
        } else {
            engine::Log::Error("{} has no scene animation; it is shown without one",
                               controller->SceneName());
            OnShown(controller);
        }
        return;
    }
    if (engine::Camera* camera = controller->Camera()) {
        if (object) object->ActivateBackgroundCamera(false);
        if (!camera->GetComponent<CameraDestroyer>())
            camera->gameObject().AddComponent<CameraDestroyer>();
    }
    state.m_MainController = controller;
    if (object)
        object->FadeInScene();
    else
        OnFadedIn();
}

Controller* Manager::GetController(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (auto* controller = root->GetComponent<Controller>()) return controller;
    return nullptr;
}

void Manager::ResetForTests() {
    engine::Engine::ResetCurrentContext<ManagerState>();
}

}  // namespace qm
