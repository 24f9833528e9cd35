#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace qm::localization {

// Takes its Text's authored content as the key, switches the font (and style preset) for the
// current language, and shows the key's text, optionally formatted with `paramString`.
class LocalizedTMproDirect : public engine::Component {
public:
    std::string stylePresetTag;
    bool hasParam = false;
    std::vector<std::string> paramString;

    // Runs once, on the first frame after it was added, when the authored fields are set.
    void Start() override;
    // Shows the key's text again (after paramString or the language changed).
    void UpdateText();
    const std::string& key() const { return key_; }

private:
    std::optional<std::string> keyTaken_;
    std::string key_;
};

}  // namespace qm::localization
