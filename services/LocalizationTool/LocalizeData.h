#pragma once
#include <array>
#include <optional>
#include <string>

#include "services/LocalizationTool/SupportedLanguage.h"

namespace qm::localization {

// One row of the "LocalizeData" table: a key and its text in each language (NULL allowed).
struct LocalizeData {
    std::string key;
    std::array<std::optional<std::string>, SupportedLanguage::kCount> texts;

    // The text of that exact language name with each backslash-n pair made a line break;
    // nothing for an unknown language or a NULL column.
    std::optional<std::string> GetString(const std::string& language) const;
    void Set(const std::string& language, std::optional<std::string> text);

    // "a\\nb" (backslash, n) -> "a\nb".
    static std::string ExpandLineBreaks(const std::string& text);
};

}  // namespace qm::localization
