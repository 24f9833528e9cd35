#pragma once
#include "engine/core/Object.h"
#include "framework/samples/DemoController.h"

namespace engine {
class Text;
}

namespace qm::samples {

// A centred popup that shows the text of its data object.
class DPopupController : public DemoController {
  public:
    std::string SceneName() const override { return "DPopup"; }
    void OnActive(const std::any& data) override;
    const std::string& text() const { return text_; }
    void SetMessage(engine::Text* message);

  protected:
    std::string LogName() const override { return text_; }

  private:
    std::string text_;
    engine::Ref<engine::Text> message_;
};

}  // namespace qm::samples
