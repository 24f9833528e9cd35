/*
 * Reads and stores a row's texts by language name, expanding written line breaks only on reading,
 * so that texts keeps the form the database holds.
 */
#include "services/LocalizationTool/LocalizeData.h"

namespace qm::localization {

std::optional<std::string> LocalizeData::GetString(const std::string& language) const {
    auto index = SupportedLanguage::IndexOf(language);
    if (!index || !texts[*index]) return std::nullopt;
    return ExpandLineBreaks(*texts[*index]);
}

// An unknown language name is ignored without a log.
void LocalizeData::Set(const std::string& language, std::optional<std::string> text) {
    if (auto index = SupportedLanguage::IndexOf(language)) texts[*index] = std::move(text);
}

std::string LocalizeData::ExpandLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is copied as it is. Two backslashes before an n give one
        // backslash and then a line break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace qm::localization
