/*
 * Passes lookups to the localization controller and fills placeholders by plain search, without a
 * format parser that could reject the text.
 */
#include "data/DataText.h"

#include "services/LocalizationTool/LocalizationController.h"

namespace qm {

std::string DataText::Localize(const std::string& key) {
    return localization::LocalizationController::Localize(key);
}

std::string DataText::FillFirstArgument(const std::string& format, const std::string& value) {
    static constexpr std::string_view kPlaceholder = "{0}";
    std::string out;
    size_t from = 0;
    for (size_t at = format.find(kPlaceholder); at != std::string::npos; at = format.find(kPlaceholder, from)) {
        out.append(format, from, at - from).append(value);
        // The search goes on in format, after the placeholder, so a "{0}" inside value is not
        // filled again: "a{0}b" with the value "{0}" stays "a{0}b".
        from = at + kPlaceholder.size();
    }
    return out.append(format, from, std::string::npos);
}

}  // namespace qm
