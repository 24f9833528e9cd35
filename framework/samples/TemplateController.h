#pragma once
#include "framework/Controller.h"

namespace qm::samples {

// The starting point for a new screen: a canvas, a panel and nothing else.
class TemplateController : public Controller {
  public:
    std::string SceneName() const override { return "Template"; }
};

}  // namespace qm::samples
