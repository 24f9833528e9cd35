/*
 * Builds the game screen's object tree in code and wires it to its controller. The root carries
 * the controller, the stage play view hangs under it, and the HUD is laid over the view's own
 * canvas. Small helpers place boxes, skin pictures, labels and round buttons, and each click goes
 * to a controller method through a guarded reference. Pointers to the pieces gather in one local
 * parts record, which is handed to the controller at the very end, once the rules have also
 * received the radar guide and the transition.
 */
#include "game/GameFindScene.h"

#include "data/Const.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/SceneDefaultAnimation.h"
#include "framework/UIAnim.h"
#include "game/DarkenUIDuringPowerup.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/FloatingGetHintPrompt1.h"
#include "game/GameFindController.h"
#include "game/GameSkin.h"
#include "game/HintCounterBoard.h"
#include "game/TranstionAnimtatonControl.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/ThemedImage.h"

namespace qm {

namespace {

constexpr float kTopBarHeight = 190;
constexpr float kRoundButton = 150;
// Also sizes the powerup column: three buttons and two gaps of 30 make 170 * 3 + 60 = 570.
constexpr float kPowerupButton = 170;
constexpr engine::Color kBarColor{0.16f, 0.12f, 0.10f, 0.86f};
constexpr engine::Color kInk{1, 0.97f, 0.90f, 1};
constexpr engine::Color kGold{1, 0.84f, 0.40f, 1};

std::string Localize(const std::string& key) { return localization::LocalizationController::Localize(key); }

// Both anchors are the same point, so the size is the box's real size and the position runs from
// that point of the parent to the box's centre. A caller that wants a stretched box changes the
// anchors afterwards.
engine::GameObject* UiObject(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                             engine::Vec2 size, engine::Vec2 at) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return object;
}

// A skin picture that follows the theme; a flat colour where the skin lacks it.
engine::Image* SkinImage(engine::GameObject& object, const std::string& sprite, engine::Color fallback) {
    auto* image = object.AddComponent<engine::Image>();
    if (auto s = GameSkinSprite(sprite)) {
        image->SetSprite(s);
        image->SetPreserveAspect(true);
        auto* themed = object.AddComponent<ThemedImage>();
        // The box keeps the size its caller laid out when the theme swaps the picture.
        themed->setNativeSizeOnChange = false;
    } else {
        image->SetColor(fallback);
    }
    return image;
}

engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text, int size,
                    engine::Color color, engine::Vec2 box, engine::Vec2 at, engine::Vec2 anchor = {0.5f, 0.5f}) {
    auto* object = UiObject(parent, name, anchor, box, at);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Labels let taps through, so text lying over a button doesn't take its clicks.
    label->SetRaycastTarget(false);
    return label;
}

// A round skin button named for the script and the player (its object name), with an icon.
engine::Button* RoundButton(engine::GameObject& parent, const std::string& name, const std::string& icon,
                            engine::Vec2 anchor, float size, engine::Vec2 at) {
    auto* object = UiObject(parent, name, anchor, {size, size}, at);
    // The round back is what receives the tap and serves as the button's target graphic; the icon
    // over it ignores taps.
    auto* back = SkinImage(*object, "button_round", {0.95f, 0.62f, 0.24f, 1});
    back->SetRaycastTarget(true);
    // The icon takes 62% of the button, so 93 units on a 150 button, and sits 4 units above the
    // centre.
    auto* iconObject = UiObject(*object, "Icon", {0.5f, 0.5f}, {size * 0.62f, size * 0.62f}, {0, 4});
    SkinImage(*iconObject, icon, kInk)->SetRaycastTarget(false);
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(back);
    return button;
}

// Connects a click to an action on the screen. The handler holds an engine reference instead of
// the raw pointer and looks it up on each click, so a click after the screen is gone does nothing.
template <typename F>
void OnClick(engine::Button* button, GameFindController* screen, F action) {
    engine::Ref<GameFindController> self(screen);
    button->onClick.Connect([self, action] {
        if (auto* s = self.get()) action(*s);
    });
}

}  // namespace

void BuildGameFindScene(engine::Scene& /*scene*/) { BuildGameFindScreen(); }

// The controller is created first because the click handlers and the HUD animation need it.
// Everything else is built under its root, and the finished parts are passed over just before the
// return.
GameFindController* BuildGameFindScreen() {
    auto* root = engine::GameObject::Create(GameFindController::GAMEFIND_SCENE_NAME);
    auto* screen = root->AddComponent<GameFindController>();
    screen->FullScreen = true;

    GameFindController::Parts parts;
    parts.view = StagePlayView::Build();
    parts.view.root->SetParent(root);
    screen->SetCamera(parts.view.camera);
    // The view has to supply a child of this name with a Canvas on it, as the whole HUD is
    // parented there.
    engine::GameObject* canvasObject = parts.view.root->Find("GameCanvas");
    auto* canvas = canvasObject->GetComponent<engine::Canvas>();
    screen->SetCanvas(canvas);

    auto* hud = UiObject(*canvasObject, "HUD", {0.5f, 0.5f}, {0, 0}, {0, 0});
    hud->GetComponent<engine::RectTransform>()->Stretch();
    auto* animation = hud->AddComponent<SceneDefaultAnimation>();
    animation->m_AnimationType = SceneDefaultAnimation::AnimationType::None;
    animation->SetController(screen);
    screen->Animation = animation;

    // Top bar: settings, the stage title with the time played, the shop.
    parts.view.topBarHeight = kTopBarHeight;
    // Tells the view how much width the powerup column occupies: the 170 button with 30 on either
    // side, 230 in all.
    parts.view.rightColumnWidth = kPowerupButton + 60;
    auto* top = UiObject(*hud, "TopBar", {0.5f, 1}, {0, kTopBarHeight}, {0, -kTopBarHeight / 2});
    auto* topRect = top->GetComponent<engine::RectTransform>();
    // Anchored to both top corners with a width delta of 0, the bar spans the full width; its
    // centre lies 95 below the top edge, so its 190 height ends flush with the screen.
    topRect->SetAnchorMin({0, 1});
    topRect->SetAnchorMax({1, 1});
    // Undoes the aspect lock set by the helper, so the header picture fills the whole bar.
    SkinImage(*top, "panel_header", kBarColor)->SetPreserveAspect(false);
    // The helper colours only the fallback, so this tints the bar when the skin has a picture too.
    top->GetComponent<engine::Image>()->SetColor(kBarColor);
    parts.settingButton = RoundButton(*top, "Setting", "icon_settings", {0, 0.5f}, kRoundButton, {110, 0});
    parts.shopButton = RoundButton(*top, "Shop", "icon_shop", {1, 0.5f}, kRoundButton, {-110, 0});
    parts.stageTitle = Label(*top, "StageTitle", "", 64, kInk, {600, 90}, {0, 28});
    parts.stageTitle->SetBold(true);
    parts.timeText = Label(*top, "TimePlayed", "0:00", 44, kGold, {300, 60}, {0, -48});

    // Hint and powerups: a column at the right, above the wanted strip.
    const float stripTop = StagePlayView::kWantedStripHeight + StagePlayView::BannerInset();
    // The column's right edge is 30 from the screen's edge and its bottom is 40 above the strip.
    auto* column = UiObject(*hud, "Powerups", {1, 0}, {kPowerupButton, kPowerupButton * 3 + 60},
                            {-kPowerupButton / 2 - 30, stripTop + 40 + (kPowerupButton * 3 + 60) / 2});
    struct Item {
        const char* name;
        const char* icon;
        int id;
        engine::Button** slot;
    };
    // Listed from top to bottom; each slot points into the local parts record, so the loop fills
    // the matching button field.
    const Item items[] = {{"Radar", "icon_radar", Const::itemRadarId, &parts.radarButton},
                          {"Scanner", "icon_scanner", Const::itemScannerId, &parts.scannerButton},
                          {"Hint", "icon_hint", Const::itemHintId, &parts.hintButton}};
    // Centre of the top button, 285 - 85 = 200; each step takes off 200, which puts the three at
    // 200, 0 and -200.
    float y = (kPowerupButton * 3 + 60) / 2 - kPowerupButton / 2;
    for (const Item& item : items) {
        engine::Button* button = RoundButton(*column, item.name, item.icon, {0.5f, 0.5f}, kPowerupButton, {0, y});
        HintCounterBoard::Create(button->gameObject(), item.id);
        // Copied out so that the handler keeps the number itself and not a reference to the local
        // table.
        const int id = item.id;
        OnClick(button, screen, [id](GameFindController& s) { s.OnPowerupButton(id); });
        *item.slot = button;
        y -= kPowerupButton + 30;
    }
    OnClick(parts.settingButton, screen, [](GameFindController& s) { s.OnSettingBtn(); });
    OnClick(parts.shopButton, screen, [](GameFindController& s) { s.OnShopBtn(); });

    // The prompt that offers a hint for an ad after repeated wrong taps.
    auto* promptHolder = UiObject(*hud, "HintPrompt", {0, 0}, {0, 0}, {0, 0});
    auto* prompt = promptHolder->AddComponent<FloatingGetHintPrompt1>();
    engine::Button* floating =
        RoundButton(*promptHolder, "FloatingHint", "icon_hint", {0, 0}, kPowerupButton, {kPowerupButton / 2 + 30, stripTop + 60 + kPowerupButton / 2});
    Label(floating->gameObject(), "Text", Localize("Hint"), 40, kInk, {220, 60}, {0, -kPowerupButton / 2 - 20});
    prompt->animObject = &floating->gameObject();
    // Starts hidden; only the button is switched off, while the holder with the prompt component
    // stays active.
    floating->gameObject().SetActive(false);
    OnClick(floating, screen, [](GameFindController& s) { s.OnFloatingGetHintBtn(); });
    parts.floatingHintButton = floating;
    parts.floatingGetHintPrompt = prompt;

    // Where the first-play bubbles point.
    parts.pictureTutorialAnchor = UiObject(*hud, "PictureTutorial", {0.5f, 0.5f}, {10, 10}, {0, 0});
    parts.wantedTutorialAnchor = UiObject(*hud, "WantedTutorial", {0.5f, 0}, {10, 10}, {0, stripTop + 20});

    // The radar waits for a tap on the picture.
    auto* radarGuide = UiObject(*hud, "RadarUseGuide", {0.5f, 1}, {900, 110}, {0, -kTopBarHeight - 90});
    radarGuide->AddComponent<engine::Image>()->SetColor({0.10f, 0.30f, 0.45f, 0.85f});
    Label(*radarGuide, "Text", Localize("Tap the radar, then tap the picture to mark nearby objects."), 40, kInk,
          {860, 100}, {0, 0});
    radarGuide->SetActive(false);

    auto* darken = hud->AddComponent<DarkenUIDuringPowerup>();
    // Set after the buttons and counters exist and before the images are collected. The strip's
    // entry is a null reference when the view has no wanted scroll.
    darken->uiGroups = {engine::Ref<engine::GameObject>(top), engine::Ref<engine::GameObject>(column),
                        engine::Ref<engine::GameObject>(parts.view.wantedScroll ? &parts.view.wantedScroll->gameObject() : nullptr)};
    darken->CollectImages();
    parts.coverUIDuringPowerup = darken;

    auto* transition = hud->AddComponent<TranstionAnimtatonControl>();
    parts.transtionSceneAnim = transition;
    // Reads the rules' parts, adds two and writes them back, so whatever the view had already set
    // is kept.
    FindRulerParts rulerParts = parts.view.ruler->parts();
    rulerParts.radarUseGuide = radarGuide;
    rulerParts.transtionAnim = transition;
    parts.view.ruler->SetParts(rulerParts);
    parts.view.radarUseGuide = radarGuide;
    // The controller stores a copy, so a field filled in after this call would not reach it.
    screen->SetParts(parts);
    return screen;
}

}  // namespace qm
