#pragma once
#include "framework/samples/DemoController.h"

namespace qm::samples {

// A full-screen screen stacked over the home screen; leads to the game screen.
class DSelectController : public DemoController {
  public:
    std::string SceneName() const override { return "DSelect"; }
    void OnGameClick();
};

}  // namespace qm::samples
