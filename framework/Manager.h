#pragma once
#include <any>
#include <functional>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/render/Color.h"

namespace qm {

class Controller;
class ManagerObject;

// The stack of screens. The bottom entry is the current full screen (loaded in single mode
// behind a fade); every entry above it is a popup-like screen loaded additively. All calls
// run on the main thread; the state lives in one object that is made on first use and that
// tests throw away with ResetForTests().
class Manager {
  public:
    using Callback = std::function<void()>;

    // One requested screen: the argument for its OnActive, its callbacks, and its scene once
    // loaded.
    struct Data {
        Data() = default;
        Data(std::any data, Callback onShown, Callback onHidden);
        std::any data;
        Callback onShown;
        Callback onHidden;
        engine::SceneHandle scene = 0;
    };

    // Replaces the whole stack by the named screen, behind a fade.
    static void Load(const std::string& sceneName, std::any data = {});
    // Opens the named screen on top of the stack.
    static void Add(const std::string& sceneName, std::any data = {}, Callback onShown = {},
                    Callback onHidden = {});
    // Hides and unloads the top screen.
    static void Close();

    static Controller* TopController();
    static int stackCount();
    static Controller* MainController();

    static const std::string& LoadingSceneName();
    // Stores the name and at once starts loading the overlay additively.
    static void SetLoadingSceneName(const std::string& sceneName);
    static void LoadingAnimation(bool active);
    static bool loadingActive();
    static bool IsActiveShield();

    static engine::Color ShieldColor();
    static void SetShieldColor(engine::Color color);
    static float SceneFadeDuration();
    static void SetSceneFadeDuration(float seconds);
    static float SceneAnimationDuration();
    static void SetSceneAnimationDuration(float seconds);
    // The persistent manager object; null before the manager's first use (this getter does
    // not start the manager, so destroy hooks may call it safely).
    static ManagerObject* Object();
    static void SetObject(ManagerObject* object);

    // Called by a screen's animation when its show or hide has ended.
    static void OnShown(Controller* controller);
    static void OnHidden(Controller* controller);
    // A stacked screen is still opening or closing; until it is done the shield stays on.
    static bool ScreenChangeUnderWay();
    // Called by the manager object at the end of each fade half.
    static void OnFadedIn();
    static void OnFadedOut();

    // Switches the screen directly below the top (or below the given controller) on or off.
    static void ActivatePreviousController(bool active);
    static void ActivatePreviousController(Controller* controller, bool active);
    // Pops the top entry and unloads its scene.
    static void Unload();
    static void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    // The first root object of the scene, in root order, that carries a controller.
    static Controller* GetController(const engine::Scene& scene);

    // Throws away all state (stack, queue, names, tunables, the scene-loaded link); the next
    // call starts afresh. The manager object itself belongs to the world and goes with it.
    static void ResetForTests();
};

}  // namespace qm
