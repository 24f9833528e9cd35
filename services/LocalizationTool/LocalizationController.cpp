/*
 * Looks up texts by key and keeps the stored language and the font library in step. A lookup goes
 * through the manager that SqlDataManager finds or creates, then falls back from the requested
 * language to English and finally to the key. SetLanguage must store the choice before it applies
 * the fonts, because ApplyFontLanguage reads the language back through CurrentLanguage.
 */
#include "services/LocalizationTool/LocalizationController.h"

#include <array>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Templates.h"
#include "engine/ui/FontLibrary.h"
#include "services/LocalizationTool/LT_Setting.h"
#include "services/LocalizationTool/SQLDataManager.h"

namespace qm::localization {

using engine::Log;

namespace {
struct ControllerState {
    bool enableAutoAddNotFoundEntry = false;
    // Not owned: whoever sets it must keep it alive until it is replaced or reset.
    ILocalizeDataManager* testManager = nullptr;
};
ControllerState& State() {
    static ControllerState state;
    return state;
}

// Names without a row become English, plain "Chinese" among them. The two Chinese rows are the
// ones whose spelling changes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kSystemLanguages{{
    {"Arabic", "Arabic"},
    {"French", "French"},
    {"German", "German"},
    {"Hebrew", "Hebrew"},
    {"Indonesian", "Indonesian"},
    {"Italian", "Italian"},
    {"Japanese", "Japanese"},
    {"Korean", "Korean"},
    {"Portuguese", "Portuguese"},
    {"Russian", "Russian"},
    {"Spanish", "Spanish"},
    {"Thai", "Thai"},
    {"Turkish", "Turkish"},
    {"Vietnamese", "Vietnamese"},
    {"ChineseSimplified", "Chinese_Simplified"},
    {"ChineseTraditional", "Chinese_Traditional"},
}};
}  // namespace

std::string LocalizationController::LanguageFromSystem(const std::string& systemLanguage) {
    for (auto& [system, name] : kSystemLanguages)
        if (system == systemLanguage) return std::string(name);
    return SupportedLanguage::english;
}

// A stored choice wins. The device's answer is not saved, so until SetLanguage is called the
// result follows the device setting.
std::string LocalizationController::CurrentLanguage() {
    auto& engine = engine::Engine::Current();
    std::string stored = engine.prefs().GetString(PREF_LANGUAGE, "");
    if (!stored.empty()) return stored;
    return LanguageFromSystem(engine.device().systemLanguage());
}

void LocalizationController::SetLanguage(const std::string& language) {
    if (!SupportedLanguage::IndexOf(language)) {
        Log::Error("LocalizationController: unknown language '{}', keeping {}", language, CurrentLanguage());
        return;
    }
    auto& prefs = engine::Engine::Current().prefs();
    prefs.SetString(PREF_LANGUAGE, language);
    prefs.Save();
    ApplyFontLanguage();
}

// Returns the key when there is no manager or no row. If the Thai text is empty and the English
// one is "Play", the result is "Play"; if both are empty, it is the key. This overload leaves the
// fonts alone.
std::string LocalizationController::GetString(const std::string& key, const std::string& language) {
    ILocalizeDataManager* manager = SqlDataManager();
    std::optional<LocalizeData> row = manager ? manager->GetLocalizeData(key) : std::nullopt;
    if (!row) {
        Log::Warning("No LocalizedData entry for [" + key + "] in [" + language + "].");
        return key;
    }
    std::string text = row->GetString(language).value_or(std::string());
    if (text.empty()) {
        Log::Warning("No LocalizedData entry for [" + key + "] in [" + language + "]");
        text = row->GetString(SupportedLanguage::english).value_or(std::string());
    }
    return text.empty() ? key : text;
}

std::string LocalizationController::GetString(const std::string& key) {
    // Texts set from code get the same per-language font as the localising components.
    ApplyFontLanguage();
    return GetString(key, CurrentLanguage());
}

bool LocalizationController::enableAutoAddNotFoundEntry() { return State().enableAutoAddNotFoundEntry; }
void LocalizationController::SetEnableAutoAddNotFoundEntry(bool on) { State().enableAutoAddNotFoundEntry = on; }

// Tries the test manager, the running instance, the template and last a bare object, so the first
// lookup can create the manager. GetString still checks the result for null.
ILocalizeDataManager* LocalizationController::SqlDataManager() {
    if (State().testManager) return State().testManager;
    if (SQLDataManager* running = SQLDataManager::instance()) return running;
    auto& templates = engine::Engine::Current().templates();
    if (engine::GameObject* made = templates.Instantiate(SQLDataManager::kTemplatePath)) {
        if (SQLDataManager* manager = SQLDataManager::instance()) return manager;
        Log::Error("LocalizationController: template '{}' carries no SQLDataManager", SQLDataManager::kTemplatePath);
        // Removes the useless object before the bare one is built below, so that it does not
        // linger in the scene.
        engine::GameObject::Destroy(made);
    }
    auto* go = engine::GameObject::Create("LocalizeDataManager");
    go->AddComponent<SQLDataManager>();
    return SQLDataManager::instance();
}

void LocalizationController::SetDataManagerForTests(ILocalizeDataManager* manager) { State().testManager = manager; }

void LocalizationController::ApplyFontLanguage() {
    auto& fonts = engine::FontLibrary::Shared();
    const std::string language = CurrentLanguage();
    // GetString for the current language comes here for each text, so this check keeps the
    // repeated calls cheap. Past it, fonts are registered before the switch, so the language's
    // "Default" face is in place when it becomes current.
    if (fonts.language() == language) return;  // a reset library starts with no language
    LT_Setting::Instance().RegisterFonts(fonts);
    fonts.SetLanguage(language);
}

void LocalizationController::ResetForTests() {
    State() = ControllerState{};
    SQLDataManager::ResetForTests();
    LT_Setting::ResetForTests();
    engine::FontLibrary::Shared().SetLanguage({});  // so the next use registers the fonts again
}

}  // namespace qm::localization
