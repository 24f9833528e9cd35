#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qm {

// Logs an analytics event when its button is clicked or its toggle changes.
class LogFirebaseEventOnClick : public engine::Component {
  public:
    enum class UIType { Button = 0, Toggle = 1 };

    std::string eventName = "Unset";
    bool autoAddListener = true;
    std::string eventName_ToggleOff;
    UIType uiType = UIType::Button;

    void LogClick();
    void LogClick(bool isOn);

    void Start() override;

  private:
    engine::ScopedConnection listener_;
};

}  // namespace qm
