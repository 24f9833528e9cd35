#pragma once
#include <any>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "framework/Controller.h"
#include "framework/Manager.h"
#include "tests/support/HeadlessTest.h"

namespace qm::testing {

// The screen the popups open over; it notes when it gets the focus back.
class BaseController : public Controller {
  public:
    explicit BaseController(std::vector<std::string>& journal) : journal_(journal) {}
    std::string SceneName() const override { return "Base"; }
    void OnReFocus() override { journal_.push_back("Base.OnReFocus"); }

  private:
    std::vector<std::string>& journal_;
};

// A fresh engine with the scene manager, the popup scenes and a full screen "Base" loaded.
class PopupTest : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    bool Settled();
    // Opens a popup and runs until it is shown; returns its controller.
    template <typename T>
    T* Open(const std::string& scene, std::any data) {
        const int before = Manager::stackCount();
        Manager::Add(scene, std::move(data));
        EXPECT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == before + 1; }));
        return dynamic_cast<T*>(Manager::TopController());
    }
    // Taps the middle of a button on screen.
    void TapOn(const engine::Button* button);
    // Taps the screen beside the popup's card (near the top-left corner).
    void TapBeside() { Tap(40, 40); }
    // Runs until the stack is back to `count` screens and all is quiet.
    bool RunUntilStack(int count);

    std::vector<std::string> journal_;
};

}  // namespace qm::testing
