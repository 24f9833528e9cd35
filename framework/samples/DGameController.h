#pragma once
#include "framework/samples/DemoController.h"

namespace qm::samples {

// A full screen that goes home through the loading overlay.
class DGameController : public DemoController {
  public:
    std::string SceneName() const override { return "DGame"; }
    void OnTopClick();
};

}  // namespace qm::samples
