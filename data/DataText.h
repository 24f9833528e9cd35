#pragma once
#include <string>

namespace qm {

// The few texts the data layer shows: localisation lookups and "{0}" filling that cannot
// fail on a translated text with stray braces.
class DataText {
public:
    static std::string Localize(const std::string& key);
    // Replaces every "{0}" in format with value; other braces are left as they are.
    static std::string FillFirstArgument(const std::string& format, const std::string& value);
};

}  // namespace qm
