#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/ThemeAssetCollection.h"

namespace engine {
class AudioClip;
}

namespace qm {

// A resource loaded through ThemeManager::LoadObject: nothing (the load found nothing), an
// atlas, a single picture or a sound.
using ThemeResource = std::variant<std::monostate, std::shared_ptr<engine::SpriteAtlas>,
                                   std::shared_ptr<const engine::Sprite>, std::shared_ptr<engine::AudioClip>>;

// Keeps the current seasonal theme, remembers it in the preferences and caches the themed
// atlases. One persistent instance; a second one destroys its own scene object.
//
//   ThemeManager::CurrentThemeName()              "default", "christmas", "halloween"
//   ThemeManager::CurrentThemeMusic()             the screens' background music for it
//   ThemeManager::SetTheme(id, false)             switch; what is on screen picks it up when
//                                                 it next becomes active
//   ThemeManager::SavePreference()                persist under "Morvane_CurrentTheme"
//   ThemeManager::ApplyRemoteTheme(value)         boot's hook for the remote "morvane_theme"
class ThemeManager : public engine::Component {
public:
    static constexpr const char* themeAssetPath = "Themes";
    static constexpr const char* prefKeyCurrentTheme = "Morvane_CurrentTheme";

    // The live instance; created from the template "ThemeManager" (or a bare persistent object
    // when no template is registered) on first use.
    static ThemeManager& Instance();
    // Null when no instance is alive; never creates one.
    static ThemeManager* InstanceIfAlive();

    // Never null once an instance exists: a missing "Themes/default" record gives a built-in
    // default theme with the atlas "UI".
    static ThemePtr DefaultTheme();
    static ThemePtr CurrentTheme();
    // CurrentTheme()->name(), for the screens that pick music, loading pictures and splashes.
    static std::string CurrentThemeName();
    // The music the screens play under the current theme: "CHRISTMAS_theme_sound_1" under
    // "christmas", else "THEME_MUSIC_1".
    static std::string CurrentThemeMusic();

    // An empty id means the default theme. A missing record logs "No theme exists at path ..."
    // and makes the default theme current. With updateExistingThemedObject every active
    // ThemedItemBase in the loaded scenes is told at once.
    static void SetTheme(const std::string& themeId, bool updateExistingThemedObject);
    // Makes `theme` current without further effect (null is ignored, logged).
    static void SetTheme(ThemePtr theme);
    // The record "Themes/{themeId}", or null with the error "No theme exists at path Themes/...".
    static ThemePtr GetTheme(const std::string& themeId);
    // Stores the current theme's name under "Morvane_CurrentTheme" and flushes the preferences.
    static void SavePreference();
    // The remote theme hook: a non-empty value different from the current theme's name becomes
    // current (SetTheme(value, false)) and is saved. Returns whether anything changed.
    static bool ApplyRemoteTheme(const std::string& remoteThemeId);

    // The cached resource for `path`, or loads it (atlas index "<path>.json", else a picture,
    // else a sound), caches it even when nothing was found, and logs "Loaded {path}: {what}".
    ThemeResource LoadObject(const std::string& path);
    // Drops every cached resource.
    void UnloadCachedObjects();
    size_t cachedObjectCount() const { return loadedObjectsCache_.size(); }

    // Authored list of theme ids (the shipped ones by default).
    std::vector<std::string> themeAssetIds{"default", "christmas", "halloween"};

    // Forgets the registered instance so a test can start from nothing.
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadDefaultTheme();
    void ApplyStoredTheme();
    static void NotifyThemedItems();

    ThemePtr defaultTheme_;
    ThemePtr currentThemeAsset_;
    std::map<std::string, ThemeResource> loadedObjectsCache_;
    bool registered_ = false;
};

}  // namespace qm
