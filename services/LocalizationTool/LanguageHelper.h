#pragma once
#include <string>

namespace qm::localization {

// Language codes for outside uses (the feedback mail's device information).
class LanguageHelper {
public:
    // The two-letter code of the device's system language.
    static std::string Get2LetterISOCodeFromSystemLanguage();
    static std::string CodeFor(const std::string& systemLanguage);
};

}  // namespace qm::localization
