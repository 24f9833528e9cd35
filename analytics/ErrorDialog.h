/*
 * Declares a component whose one field refers to its text widget, so it can be built without one
 * and given it later.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace qm {

// A text dialog that stays across scene loads until closed.
class ErrorDialog : public engine::Component {
  public:
    explicit ErrorDialog(engine::Text* errorText = nullptr) : errorText_(errorText) {}

    engine::Text* errorText() const { return errorText_.get(); }
    void SetErrorText(engine::Text* text) { errorText_ = text; }
    void SetText(const std::string& text);
    void AddText(const std::string& text);
    void Close();
    std::string text() const;

    void Start() override;

  private:
    // May be empty: SetText and AddText then drop their input and text() returns an empty string.
    engine::Ref<engine::Text> errorText_;
};

}  // namespace qm
