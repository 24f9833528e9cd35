#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Templates;
class Text;
}  // namespace engine

namespace qm {

// A short-lived message box with an OK button, made from the template "ToastMessageCanvas". It
// survives scene loads and goes by itself after its duration, or at once on OK.
class ToastMessage : public engine::Component {
  public:
    static constexpr const char* kTemplatePath = "ToastMessageCanvas";
    static constexpr int kSortingOrder = 30000;  // above every screen and popup

    // Shows message for duration seconds; logs an error when the template is missing.
    static ToastMessage* ShowMessage(const std::string& message, float duration);
    // The label of the OK button in the player's language, looked up each time a toast is made.
    using Localize = std::function<std::string(const std::string& key)>;
    static constexpr const char* kOkKey = "OK";

    // Registers the toast layout under kTemplatePath; without a lookup the label reads "OK".
    static void RegisterTemplate(engine::Templates& templates, Localize localize = {});

    void Setup(const std::string& message, float duration);
    void Close();

    engine::Button* button() const { return button_.get(); }
    engine::Text* text() const { return text_.get(); }
    void SetParts(engine::Button* button, engine::Text* text);

    void Awake() override;

  private:
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Text> text_;
    engine::ScopedConnection click_;
};

}  // namespace qm
