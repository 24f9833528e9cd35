/*
 * Puts a theme's scenery behind a screen. AddThemeBackdrop builds a stretched plain panel with one
 * inactive child per theme and lists those children in a ThemedObject by theme name. Showing a
 * child lets its CoverPicture load the picture, and LateUpdate then keeps it large enough to cover
 * the parent.
 */
#include "story/ThemeBackdrop.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/ThemePaths.h"
#include "services/ThemedObject.h"
#include "story/StorySkin.h"

namespace qm {

namespace {

// The screens' colour where a theme has no picture.
constexpr engine::Color kPlainBackdrop{0.55f, 0.78f, 0.88f, 1};

// The first extension that exists wins, so a .png hides a .jpg of the same name. The empty one at
// the end accepts a path that already carries its extension. Null means that none exists.
std::shared_ptr<const engine::Sprite> FindPicture(const std::string& path) {
    engine::Resources& resources = engine::Engine::Current().resources();
    for (const char* extension : {".png", ".qoi", ".jpg", ""})
        if (resources.Exists(path + extension)) return resources.LoadSprite(path + extension);
    return nullptr;
}

}  // namespace

void CoverPicture::OnEnable() {
    if (loaded_) return;
    // Set before the attempt, so a missing picture is searched for and warned about once, not each
    // time the screen is shown.
    loaded_ = true;
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    if (auto picture = FindPicture(picturePath)) {
        image->SetSprite(std::move(picture));
        image->SetColor(engine::Color::White());
    } else {
        engine::Log::Warning("Backdrop picture \"{}\" is missing; the screen shows a plain colour", picturePath);
    }
}

// Works from the parent's current rectangle at each call, so the picture follows a change of
// screen size.
void CoverPicture::LateUpdate() {
    auto* image = GetComponent<engine::Image>();
    auto* rect = GetComponent<engine::RectTransform>();
    engine::GameObject* parent = gameObject().parent();
    auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!image || !rect || !parentRect || !image->sprite()) return;
    const engine::Vec2 picture = image->sprite()->pixelSize();
    const engine::Rect area = parentRect->rect();
    if (picture.x <= 0 || picture.y <= 0) return;
    // The larger ratio covers both directions. A 1000 x 1000 picture in a 1080 x 1920 area has
    // ratios 1.08 and 1.92, so it becomes 1920 x 1920 and 420 are cut off at each side.
    const float scale = std::max(area.width / picture.x, area.height / picture.y);
    const engine::Vec2 size{picture.x * scale, picture.y * scale};
    // Writes the size only when it differs, so a settled screen does not touch its layout.
    if (rect->sizeDelta().x != size.x || rect->sizeDelta().y != size.y) rect->SetSizeDelta(size);
}

engine::GameObject* AddThemeBackdrop(engine::GameObject& parent) {
    engine::GameObject* backdrop = story_skin::MakeUiObject(parent, "Backdrop");
    backdrop->GetComponent<engine::RectTransform>()->Stretch();
    // This panel lies behind the theme children and gives the screen a colour when none of them is
    // shown.
    auto* plain = backdrop->AddComponent<engine::Image>();
    plain->SetColor(kPlainBackdrop);
    plain->SetRaycastTarget(false);
    auto* themed = backdrop->AddComponent<ThemedObject>();
    for (std::string_view theme : {ThemePaths::kDefaultTheme, ThemePaths::kChristmasTheme, ThemePaths::kHalloweenTheme}) {
        engine::GameObject* object = story_skin::MakeUiObject(*backdrop, "Backdrop_" + std::string(theme));
        auto* image = object->AddComponent<engine::Image>();
        // The same colour as the panel, so a theme with a missing picture looks like the plain
        // backdrop.
        image->SetColor(kPlainBackdrop);
        image->SetRaycastTarget(false);
        object->AddComponent<CoverPicture>()->picturePath = ThemePaths::SplashBackground(theme);
        object->SetActive(false);
        ObjectThemeProperty entry;
        entry.theme = std::string(theme);
        entry.themeObjects.emplace_back(object);
        themed->themeObjectsData.push_back(std::move(entry));
    }
    return backdrop;
}

}  // namespace qm
