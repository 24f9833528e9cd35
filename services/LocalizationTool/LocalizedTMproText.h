#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qm::localization {

// Sets the rich text on its object to the key's text, optionally formatted with `param` as {0},
// each time it becomes active.
class LocalizedTMproText : public engine::Component {
public:
    std::string id;
    bool hasParam = false;
    int param = 0;
    void OnEnable() override;
};

}  // namespace qm::localization
