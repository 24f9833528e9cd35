#pragma once
#include "engine/core/Object.h"
#include "framework/samples/DemoController.h"

namespace engine {
class Text;
}  // namespace engine

namespace qm::samples {

// The loading overlay: a dimmed screen with a turning spinner and a pulsing label.
class DLoadingController : public DemoController {
  public:
    std::string SceneName() const override { return "DLoading"; }
    void Update() override;
    void SetParts(engine::GameObject* spinner, engine::Text* label);

  private:
    engine::Ref<engine::GameObject> spinner_;
    engine::Ref<engine::Text> label_;
};

}  // namespace qm::samples
