/*
 * Keeps track of the theme in use and loads theme resources. Instance creates the manager on first
 * need; its Awake registers it, loads the default theme and then applies the one stored in the
 * preferences. The static calls go through that instance, and theme ids are resolved to records by
 * GetTheme, with the default theme standing in when one cannot be loaded. Changing the theme,
 * notifying the items on screen and saving the choice are separate steps that the callers combine.
 * Loaded resources stay in a cache until they are unloaded or the manager is destroyed.
 */
#include "services/ThemeManager.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Templates.h"
#include "services/ThemePaths.h"
#include "services/ThemedItemBase.h"

namespace qm {

namespace {

struct ThemeManagerState {
    engine::Ref<ThemeManager> instance;
};

// Held in the engine's context and not in a static variable, so resetting that context forgets the
// registered manager.
ThemeManagerState& State() { return engine::Engine::Current().context<ThemeManagerState>(); }

// Theme ids come from preferences and remote configuration, and become part of a resource
// path: only plain names are accepted.
bool IsPlainThemeId(const std::string& id) {
    // Accepts 1 to 64 ASCII-style letters, digits, '_' or '-'. An id such as "../x" or "a/b" is
    // refused because dots and slashes would change which file the path names.
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

// Gathers the enabled themed items of an object and its descendants. An inactive or dying object
// ends the walk for its whole subtree.
void VisitActive(engine::GameObject& object, std::vector<engine::Ref<ThemedItemBase>>& out) {
    if (!object.activeSelf() || object.IsDestroyRequested()) return;
    for (auto* item : object.GetComponents<ThemedItemBase>())
        if (item->isActiveAndEnabled()) out.emplace_back(item);
    for (auto& child : object.children()) VisitActive(*child, out);
}

// Gives a short text for the load log; the variant's empty state reads as "nothing".
std::string Describe(const ThemeResource& resource) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(const std::shared_ptr<engine::SpriteAtlas>& a) const {
            return "sprite atlas (" + std::to_string(a->spriteCount()) + " sprites)";
        }
        std::string operator()(const std::shared_ptr<const engine::Sprite>&) const { return "sprite"; }
        std::string operator()(const std::shared_ptr<engine::AudioClip>& c) const { return "audio clip " + c->name(); }
    };
    return std::visit(Visitor{}, resource);
}

}  // namespace

// Returns the live manager or makes one, first from the registered template and then as a bare
// object, so callers need no null check.
ThemeManager& ThemeManager::Instance() {
    if (auto* live = InstanceIfAlive()) return *live;
    auto& engine = engine::Engine::Current();
    ThemeManager* made = nullptr;
    std::string templatePath(ThemePaths::kThemeManagerTemplate);
    if (engine.templates().Has(templatePath)) {
        // The search passes true so that a manager on an inactive child of the template should be
        // found as well.
        if (auto* object = engine.templates().Instantiate(templatePath))
            made = object->GetComponentInChildren<ThemeManager>(true);
        if (!made) engine::Log::Error("Template {} made no ThemeManager; using a bare one", templatePath);
    }
    if (!made) {
        auto* object = engine::GameObject::Create("ThemeManager");
        made = object->AddComponent<ThemeManager>();
    }
    // Awake has registered it unless its object was made inactive.
    if (!State().instance) made->Awake();
    return *State().instance;
}

// A manager already marked for destruction counts as gone, so Instance can replace it before its
// OnDestroy has run.
ThemeManager* ThemeManager::InstanceIfAlive() {
    auto* live = State().instance.get();
    return live && !live->IsDestroyRequested() ? live : nullptr;
}

void ThemeManager::ResetForTests() { engine::Engine::ResetCurrentContext<ThemeManagerState>(); }

void ThemeManager::Awake() {
    // Instance may call Awake by hand on an inactive object, and the engine may call it again
    // later; the second run must do nothing.
    if (registered_) return;
    if (auto* live = InstanceIfAlive(); live && live != this) {
        engine::Log::Warning("A second ThemeManager was created; destroying it");
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    registered_ = true;
    // Has to come before the themes are loaded: ApplyStoredTheme calls SetTheme, which calls
    // Instance, and that would start making another manager if this one were not registered.
    State().instance = this;
    // The service outlives scene loads together with the template it came in.
    engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    // The manager may sit on a child of its template, so the topmost parent is marked and not just
    // its own object.
    root->MarkPersistent();
    LoadDefaultTheme();
    ApplyStoredTheme();
}

void ThemeManager::OnDestroy() {
    // A duplicate, or a manager that has already been replaced, must leave the current
    // registration in place.
    if (State().instance.get() == this) State().instance.reset();
    UnloadCachedObjects();
}

// Leaves defaultTheme_ non-null in every case, which SetTheme and CurrentTheme rely on when they
// use it without a check.
void ThemeManager::LoadDefaultTheme() {
    std::string id(ThemePaths::kDefaultTheme);
    defaultTheme_ = GetTheme(id);
    if (!defaultTheme_) {
        // Without its record the default theme still searches its usual atlas.
        defaultTheme_ = std::make_shared<ThemeAssetCollection>(id, std::vector<std::string>{std::string(ThemePaths::kUiAtlas)});
    }
}

void ThemeManager::ApplyStoredTheme() {
    auto& prefs = engine::Engine::Current().prefs();
    std::string stored = prefs.GetString(prefKeyCurrentTheme, "");
    // Passes false, so no themed item is notified here. A stored id that cannot be loaded ends up
    // as the default theme.
    if (!stored.empty()) SetTheme(stored, false);
    if (!currentThemeAsset_) currentThemeAsset_ = defaultTheme_;
}

ThemePtr ThemeManager::DefaultTheme() { return Instance().defaultTheme_; }

ThemePtr ThemeManager::CurrentTheme() {
    auto& self = Instance();
    return self.currentThemeAsset_ ? self.currentThemeAsset_ : self.defaultTheme_;
}

std::string ThemeManager::CurrentThemeName() { return CurrentTheme()->name(); }

std::string ThemeManager::CurrentThemeMusic() { return std::string(ThemePaths::BgmForTheme(CurrentThemeName())); }

// Selects a theme by id, with an empty id meaning the default. The default theme's object is
// reused and not read from its record again.
void ThemeManager::SetTheme(const std::string& themeId, bool updateExistingThemedObject) {
    auto& self = Instance();
    std::string id = themeId.empty() ? self.defaultTheme_->name() : themeId;
    auto theme = id == self.defaultTheme_->name() ? self.defaultTheme_ : GetTheme(id);
    // An id that cannot be loaded leads to the default theme, not back to the one in use before.
    self.currentThemeAsset_ = theme ? theme : self.defaultTheme_;
    if (updateExistingThemedObject) NotifyThemedItems();
}

// Unlike the overload that takes an id, this keeps the current theme when given nothing, and it
// does not notify themed items.
void ThemeManager::SetTheme(ThemePtr theme) {
    if (!theme) {
        engine::Log::Error("ThemeManager::SetTheme: no theme given; the current theme stays");
        return;
    }
    Instance().currentThemeAsset_ = std::move(theme);
}

// Reads a theme's record, or logs and returns null when the id is not a plain name, the record is
// missing or it cannot be read. The result is not cached, so each call builds a new collection.
ThemePtr ThemeManager::GetTheme(const std::string& themeId) {
    std::string path = ThemePaths::ThemeRecord(themeId);
    if (!IsPlainThemeId(themeId)) {
        engine::Log::Error("No theme exists at path {} (not a plain theme name)", path);
        return nullptr;
    }
    auto& resources = engine::Engine::Current().resources();
    // Checked ahead of loading so that the log can tell a missing record from an unreadable one.
    if (!resources.Exists(path) && !resources.Exists(path + ".json")) {
        engine::Log::Error("No theme exists at path {}", path);
        return nullptr;
    }
    nlohmann::json record = resources.LoadRecord(path);
    if (record.is_null()) {
        engine::Log::Error("No theme exists at path {} (the record cannot be read)", path);
        return nullptr;
    }
    return ThemeAssetCollection::FromRecord(themeId, record);
}

// Stores the name of the theme in use, which is the default's name if the requested theme could
// not be loaded.
void ThemeManager::SavePreference() {
    auto& prefs = engine::Engine::Current().prefs();
    prefs.SetString(prefKeyCurrentTheme, CurrentThemeName());
    if (!prefs.Save()) engine::Log::Error("ThemeManager: the current theme could not be saved");
}

// An empty id or the current theme's name changes nothing and returns false. Otherwise the theme
// is set and saved, but items already on screen are not notified.
bool ThemeManager::ApplyRemoteTheme(const std::string& remoteThemeId) {
    if (remoteThemeId.empty() || remoteThemeId == CurrentThemeName()) return false;
    SetTheme(remoteThemeId, false);
    SavePreference();
    return true;
}

void ThemeManager::NotifyThemedItems() {
    // Collected first: a handler may switch objects on or off while we walk.
    std::vector<engine::Ref<ThemedItemBase>> items;
    auto& world = engine::Engine::Current().world();
    for (engine::Scene* scene : world.scenes().LoadedScenes())
        for (auto& root : scene->roots()) VisitActive(*root, items);
    for (auto& root : world.scenes().PersistentScene().roots()) VisitActive(*root, items);
    for (auto& item : items) {
        // The references are checked again at this point because an earlier handler may have
        // destroyed a later item.
        if (auto* live = item.get())
            engine::Guarded("ThemedItemBase::OnThemeChanged", [live] { live->OnThemeChanged(); });
    }
}

// Loads a resource by its path without an extension and remembers the result. The file found
// decides the type, tried in the order atlas (.json), picture, sound: with both "a.json" and
// "a.png" present, "a" is loaded as an atlas, and a broken atlas does not fall back to the
// picture.
ThemeResource ThemeManager::LoadObject(const std::string& path) {
    if (auto it = loadedObjectsCache_.find(path); it != loadedObjectsCache_.end()) return it->second;
    auto& resources = engine::Engine::Current().resources();
    ThemeResource loaded;
    if (!engine::Resources::IsSafeRelativePath(path)) {
        engine::Log::Error("ThemeManager: refused resource path \"{}\"", path);
    } else if (resources.Exists(path + ".json")) {
        // Loaded here rather than through the engine's cache, so UnloadCachedObjects frees it.
        if (auto file = resources.Resolve(path + ".json"))
            if (auto atlas = engine::SpriteAtlas::Load(*file)) loaded = atlas;
    } else if (resources.Exists(path) || resources.Exists(path + ".png") || resources.Exists(path + ".jpg")) {
        if (auto sprite = resources.LoadSprite(path)) loaded = sprite;
    } else if (resources.Exists(path + ".ogg") || resources.Exists(path + ".wav")) {
        if (auto clip = resources.LoadClip(path)) loaded = clip;
    }
    // Failures are cached too, so a missing or refused path is tried and logged once and then
    // gives nothing until the cache is cleared.
    loadedObjectsCache_[path] = loaded;
    engine::Log::Info("Loaded {}: {}", path, Describe(loaded));
    return loaded;
}

// Drops only the cache's own references; a resource that someone still holds through a shared_ptr
// stays alive, and the next LoadObject for its path loads again.
void ThemeManager::UnloadCachedObjects() { loadedObjectsCache_.clear(); }

}  // namespace qm
