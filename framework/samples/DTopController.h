#pragma once
#include "framework/samples/DemoController.h"

namespace qm::samples {

// The demo's home screen: opens two popups at once, or the select screen.
class DTopController : public DemoController {
  public:
    std::string SceneName() const override { return "DTop"; }
    // The home screen stays; the back key does nothing here.
    void OnKeyBack() override {}
    void OnPopupsClick();
    void OnSelectClick();
};

}  // namespace qm::samples
