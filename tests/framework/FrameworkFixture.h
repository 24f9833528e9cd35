#pragma once
#include <any>
#include <string>
#include <vector>

#include "framework/Controller.h"
#include "framework/Manager.h"
#include "framework/ManagerObject.h"
#include "framework/SceneDefaultAnimation.h"
#include "tests/support/HeadlessTest.h"

namespace qm::testing {

// One lifecycle call seen by a probe screen, with the real time it came at.
struct Call {
    std::string what;  // e.g. "A.OnActive(x)", "P.OnShown"
    float at = 0;
};

// A screen that writes every lifecycle call into the fixture's journal.
class ProbeController : public Controller {
  public:
    ProbeController(std::string sceneName, std::vector<Call>& journal)
        : sceneName_(std::move(sceneName)), journal_(journal) {}
    std::string SceneName() const override { return sceneName_; }
    void OnActive(const std::any& data) override;
    void OnShown() override { Record("OnShown"); }
    void OnHidden() override { Record("OnHidden"); }
    void OnReFocus() override { Record("OnReFocus"); }

  private:
    void Record(const std::string& what);
    std::string sceneName_;
    std::vector<Call>& journal_;
};

// How a test scene is made.
struct ScreenRecipe {
    bool controller = true;
    bool animation = true;
    bool fullScreen = false;
    SceneDefaultAnimation::AnimationType type =
        SceneDefaultAnimation::AnimationType::SlideFromRight;
};

// A fresh engine per test with the framework's templates and a set of probe screens:
// "A", "B" full screens; "P" a popup; "F" a popup that covers everything; "Fade" a fading
// popup; "L" a loading overlay; "Bare" a scene without a controller; "NoAnim" a popup
// without an animation.
class FrameworkTest : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    void RegisterScreen(const std::string& name, ScreenRecipe recipe);
    // Loads a full screen and runs until its fade-in has ended.
    void LoadAndSettle(const std::string& name, std::any data = {});
    // Adds a popup and runs until it is shown.
    void AddAndSettle(const std::string& name, std::any data = {});
    void CloseAndSettle();
    bool Settled();
    ManagerObject::State state() { return Manager::Object()->GetState(); }

    std::vector<std::string> Calls() const;
    // The calls recorded since the last ClearCalls.
    void ClearCalls() { journal_.clear(); }
    float Now() { return engine().time().realtimeSinceStartup(); }
    const Call* Find(const std::string& what) const;

    std::vector<Call> journal_;
};

}  // namespace qm::testing
