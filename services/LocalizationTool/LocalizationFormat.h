#pragma once
#include <string>
#include <vector>

namespace qm::localization {

// Composite formatting of translated texts: "{0}" takes the first argument, "{{" and "}}" are
// braces. A translation with a broken or out-of-range placeholder is logged and shown as is.
class LocalizationFormat {
public:
    static std::string Format(const std::string& pattern, const std::vector<std::string>& args);
};

}  // namespace qm::localization
