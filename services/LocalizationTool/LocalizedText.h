#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qm::localization {

// Sets the plain text on its object to the key's text each time it becomes active.
class LocalizedText : public engine::Component {
public:
    std::string id;
    void OnEnable() override;
};

}  // namespace qm::localization
