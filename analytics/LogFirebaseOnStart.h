#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qm {

// Logs an event or a screen view when its object starts.
class LogFirebaseOnStart : public engine::Component {
  public:
    enum class Type { LogEvent = 0, ScreenName = 1 };

    std::string eventName = "Unset";
    Type m_Type = Type::LogEvent;
    std::string screenClass = "Main";

    void Start() override;
};

}  // namespace qm
