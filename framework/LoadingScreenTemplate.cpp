/*
 * Builds the themed loading screen in code and registers it under the path LoadingAnywhere asks
 * for. The root carries the LoadingScreenByTheme component, below it comes an overlay canvas, and
 * in that a full-size group with one switched-off child per picture. A picture missing from the
 * resources is painted by LoadingStandInArt, so each theme has its screens either way. The closing
 * animation sits on the group and so applies to all pictures alike.
 */
#include "framework/LoadingScreenTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/LoadingAnywhere.h"
#include "framework/LoadingScreenByTheme.h"
#include "framework/LoadingStandInArt.h"
#include "framework/ScreenByTheme.h"
#include "framework/UIAnim.h"
#include "framework/samples/SampleUi.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/ThemePaths.h"

namespace qm {

namespace {

// Above every screen and above the scene manager's fade, which it covers while it loads.
constexpr int kLoadingCanvasOrder = 110;
// Pictures are numbered from 1, so each theme uses indexes 1 and 2; three themes make six screens.
constexpr int kPicturesPerTheme = 2;
// In seconds, and added after the minimum time: with the default minimum of 1.0, a Hide called
// straight after Show takes the screen off after about 1.3 seconds.
constexpr float kHideDuration = 0.3f;

engine::RectTransform* RectOf(engine::GameObject& object) {
    return object.GetComponent<engine::RectTransform>();
}

std::shared_ptr<const engine::Sprite> FindPicture(const std::string& path) {
    engine::Resources& resources = engine::Engine::Current().resources();
    // The first name that exists wins, so a .png is taken ahead of a .qoi or .jpg with the same
    // path.
    for (const char* extension : {"", ".png", ".qoi", ".jpg"})
        if (resources.Exists(path + extension)) return resources.LoadSprite(path + extension);
    return nullptr;
}

// The bar at the bottom of a picture: a dark track with a fill of the accent colour.
engine::Slider* AddBar(engine::GameObject& screen, engine::Color accent) {
    // The track is 20 units wider and 16 higher than the fill area, which leaves a rim of 10 at
    // the sides and 8 above and below when centred.
    engine::Image* track = samples::AddPanel(screen, "Bar", engine::Color::White().WithAlpha(0.22f),
                                             {820, 44}, {0, -770});
    engine::Image* fillArea =
        samples::AddPanel(track->gameObject(), "Fill Area", engine::Color::Clear(), {800, 28});
    engine::Image* fill = samples::AddStretchedPanel(fillArea->gameObject(), "Fill", accent);
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    // The slider only displays progress; a player must not be able to drag it.
    slider->SetInteractable(false);
    // The slider sizes this rectangle to show its value, which is why the fill sits in an area of
    // its own and not directly in the track.
    slider->SetFillRect(RectOf(fill->gameObject()));
    slider->SetValueWithoutNotify(0);
    track->SetRaycastTarget(false);
    fillArea->SetRaycastTarget(false);
    fill->SetRaycastTarget(false);
    return slider;
}

// Children are added from back to front: picture, strip, label, bar. Another order would let the
// picture or the strip cover the text and the bar.
ScreenByTheme* AddPicture(engine::GameObject& group, LoadingStandInArt& art, std::string_view theme,
                          int index) {
    const std::string path = ThemePaths::LoadingPicture(theme, index);
    auto* object = engine::GameObject::Create(
        "Screen_" + std::string(theme) + "_" + std::to_string(index), &group);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    object->AddComponent<engine::RectTransform>()->Stretch();
    if (auto picture = FindPicture(path)) {
        engine::Image* image =
            samples::AddStretchedPanel(*object, "Picture", engine::Color::White());
        image->SetSprite(std::move(picture));
    } else {
        engine::Log::Warning("Loading picture \"{}\" is missing; painting a stand-in", path);
        art.Paint(*object, theme, index);
    }
    // A shaded strip keeps the label and the bar readable on any picture.
    engine::Image* strip =
        samples::AddPanel(*object, "Strip", samples::palette::kInk.WithAlpha(0.6f), {0, 330});
    strip->SetRaycastTarget(false);
    engine::RectTransform* stripRect = RectOf(strip->gameObject());
    // Anchored along the whole bottom edge with the pivot there too, so the panel's width of 0
    // means no difference from the picture's width, and its 330 units rise from the bottom on any
    // screen shape.
    stripRect->SetAnchorMin({0, 0});
    stripRect->SetAnchorMax({1, 0});
    stripRect->SetPivot({0.5f, 0});
    stripRect->SetAnchoredPosition({0, 0});
    // The text is looked up once, when the screen is built. On a canvas 1920 high, with positions
    // taken from the centre, the strip's top is at -960 + 330 = -630, which is also the label's
    // top: -675 + 45.
    engine::Text* label = samples::AddText(
        *object, "Label", localization::LocalizationController::Localize("Loading..."), 56,
        {820, 90}, {0, -675});
    label->SetColor(engine::Color::White());
    auto* screen = object->AddComponent<ScreenByTheme>();
    // LoadingScreenByTheme::Show compares this id with the current theme's name for exact
    // equality, so the two must be spelled alike.
    screen->SetThemeId(std::string(theme));
    screen->SetSlider(AddBar(*object, art.AccentOf(theme)));
    // Starts switched off; LoadingScreenByTheme::Show turns on the one it picks.
    object->SetActive(false);
    return screen;
}

}  // namespace

engine::GameObject* BuildLoadingScreenByTheme(engine::GameObject* parent) {
    auto* root = engine::GameObject::Create(LoadingAnywhere::kTemplateName, parent);
    auto* loading = root->AddComponent<LoadingScreenByTheme>();

    auto* canvasObject = engine::GameObject::Create("Canvas", root);
    canvasObject->SetLayer(engine::LayerMask::NameToLayer("UI"));
    canvasObject->AddComponent<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    // An overlay needs no camera, so the screen stays visible while scenes and their cameras come
    // and go.
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(kLoadingCanvasOrder);
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    // Sizes and positions in this template are in units of this resolution; a 2160 x 3840 display
    // shows them at twice the size. The match of 0.5 weighs width and height equally on other
    // shapes.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);

    // Catches every tap while the screen is up.
    engine::Image* group =
        samples::AddStretchedPanel(*canvasObject, "Group", samples::palette::kInk);
    // Sits on the group and not the root: the root is what HideRoutine switches off once the
    // animation's time is over.
    auto* anim = group->gameObject().AddComponent<UIAnim>();
    anim->SetTimeDuration(kHideDuration);
    loading->SetUiAnim(anim);
    LoadingStandInArt art;
    for (std::string_view theme :
         {ThemePaths::kDefaultTheme, ThemePaths::kChristmasTheme, ThemePaths::kHalloweenTheme})
        for (int i = 1; i <= kPicturesPerTheme; ++i)
            loading->AddScreen(AddPicture(group->gameObject(), art, theme, i));
    return root;
}

// Uses the same TemplatePath() as LoadingAnywhere::Init, so the registered name and the requested
// one cannot drift apart.
void RegisterLoadingScreenTemplate(engine::Engine& engine) {
    engine.templates().Register(LoadingAnywhere::TemplatePath(), BuildLoadingScreenByTheme);
}

}  // namespace qm
