#include "services/ThemedObject.h"

#include "services/ThemeManager.h"

namespace qm {

// Data authored in a template is in place by Awake; data set in code after AddComponent is
// picked up at Start instead.
void ThemedObject::Awake() {
    if (!themeObjectsData.empty()) Init();
}

void ThemedObject::Start() { Init(); }

void ThemedObject::Init() {
    if (initialized_) return;
    initialized_ = true;
    std::string current = ThemeManager::CurrentThemeName();
    std::string fallback = ThemeManager::DefaultTheme()->name();
    std::optional<size_t> defaultEntry;
    bool anyOn = false;
    for (size_t i = 0; i < themeObjectsData.size(); ++i) {
        const std::string& theme = themeObjectsData[i].theme;
        if (theme == fallback) {
            defaultEntry = i;  // the last default entry wins
            continue;
        }
        bool on = theme == current;
        Switch(i, on);
        anyOn = anyOn || on;
    }
    // Every default entry but the winner is off; the winner shows only when nothing else does.
    for (size_t i = 0; i < themeObjectsData.size(); ++i)
        if (themeObjectsData[i].theme == fallback && i != defaultEntry) Switch(i, false);
    if (defaultEntry) Switch(*defaultEntry, !anyOn);
}

void ThemedObject::Switch(size_t index, bool on) {
    if (on) current_ = index;
    if (referenceOnly) return;
    for (auto& object : themeObjectsData[index].themeObjects)
        if (auto* live = object.get()) live->SetActive(on);
}

std::vector<engine::GameObject*> ThemedObject::GetCurrentObjects() {
    Init();
    std::vector<engine::GameObject*> out;
    if (const auto* entry = currentThemeObjectData())
        for (auto& object : entry->themeObjects)
            if (auto* live = object.get()) out.push_back(live);
    return out;
}

const ObjectThemeProperty* ThemedObject::currentThemeObjectData() const {
    return current_ && *current_ < themeObjectsData.size() ? &themeObjectsData[*current_] : nullptr;
}

}  // namespace qm
