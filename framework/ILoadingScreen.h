#pragma once

namespace engine {
class GameObject;
}

namespace qm {

// A loading screen that covers a heavy change of screen; the implementations are
// interchangeable behind LoadingAnywhere.
class ILoadingScreen {
  public:
    virtual ~ILoadingScreen() = default;
    virtual float GetProgress() const = 0;
    virtual void SetProgress(float value) = 0;
    virtual void Show() = 0;
    // Ends the screen once it has been up for LoadingAnywhere::MinimumLoadTime().
    virtual void Hide() = 0;
    // The scene object that is switched on and off.
    virtual engine::GameObject& ScreenObject() const = 0;
};

}  // namespace qm
