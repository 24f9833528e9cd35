#pragma once
#include <string>

#include "services/LocalizationTool/ILocalizeDataManager.h"

namespace qm::localization {

// Texts by key in the current language, falling back to English and then to the key itself.
// Static API; its state lives in one place that ResetForTests clears.
class LocalizationController {
public:
    static constexpr const char* PREF_LANGUAGE = "PP_KEY_LANGUAGE";

    // The stored language, else the device's system language mapped to a supported one.
    static std::string CurrentLanguage();
    // Stores and flushes the language; texts already shown keep theirs until re-enabled.
    static void SetLanguage(const std::string& language);

    static std::string GetString(const std::string& key, const std::string& language);
    static std::string GetString(const std::string& key);
    static std::string Localize(const std::string& key) { return GetString(key); }

    // Set by boot; the lookups here do not consult it.
    static bool enableAutoAddNotFoundEntry();
    static void SetEnableAutoAddNotFoundEntry(bool on);

    // The lookup back end: the running SQLDataManager, else one made from the
    // "LocalizeDataManager" template (or built directly when that template is not registered).
    static ILocalizeDataManager* SqlDataManager();
    // Tests put a back end of their own in place; null restores the default.
    static void SetDataManagerForTests(ILocalizeDataManager* manager);

    // A device system language name ("German", "ChineseTraditional", ...) to a supported one.
    static std::string LanguageFromSystem(const std::string& systemLanguage);
    // Points the shared font library at the current language's fonts from the settings asset.
    static void ApplyFontLanguage();

    static void ResetForTests();
};

}  // namespace qm::localization
