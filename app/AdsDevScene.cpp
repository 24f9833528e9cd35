/*
 * Builds the developer screen for trying out ads and registers the two scenes that lead to it. The
 * entry scene holds only a DevSceneEntry, whose open callback loads the real screen through
 * Manager. That screen's builder puts one AdsDevController on the root, lays out a card of buttons
 * from a constant table, and links each click to a controller method. It also hands the controller
 * the text under "Last outcome".
 */
#include "app/AdsDevScene.h"

#include <array>
#include <functional>

#include "app/AdsDevController.h"
#include "app/DevSceneEntry.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Manager.h"
#include "framework/SceneDefaultAnimation.h"
#include "framework/samples/SampleUi.h"
#include "game/GameSkin.h"
#include "menus/PopupSkin.h"

namespace qm::app {

namespace {

// One row of the button table. The member function pointer lets the loop below link every button
// the same way, so a new action needs only a new row and a larger array size.
struct AdsAction {
    const char* name;  // what scripts click
    const char* label;
    void (AdsDevController::*run)();
};

// One button per kind of ad, in two columns.
constexpr std::array<AdsAction, 6> kActions{{
    {"Banner", "Banner", &AdsDevController::ShowBanner},
    {"HideBanner", "Hide banner", &AdsDevController::HideBanner},
    {"Interstitial", "Interstitial", &AdsDevController::ShowInterstitial},
    {"Rewarded", "Rewarded", &AdsDevController::ShowRewarded},
    {"RewardedInterstitial", "Rewarded interstitial", &AdsDevController::ShowRewardedInterstitial},
    {"AppOpen", "App open", &AdsDevController::ShowAppOpen},
}};
constexpr engine::Vec2 kButtonSize{440, 150};
constexpr float kColumnX = 250;
constexpr float kFirstRow = 330;
// Columns stand 500 apart for buttons 440 wide, which leaves a gap of 60; rows 200 apart for a
// height of 150 leave 50.
constexpr float kRowStep = 200;
constexpr engine::Color kBackdrop{0.13f, 0.19f, 0.27f, 1};

// The baked skin's face on a button, when the skin is there; plain colours otherwise.
void Skin(engine::Button& button, const char* sprite) {
    auto face = GameSkinSprite(sprite);
    // Without a sprite the button is left exactly as AddButton styled it.
    if (!face) return;
    if (auto* image = dynamic_cast<engine::Image*>(button.targetGraphic())) {
        image->SetSprite(face);
        image->SetColor(engine::Color::White());
    }
    // Alpha 0 hides the image on the button's own object but keeps the component in place.
    if (auto* lip = button.gameObject().GetComponent<engine::Image>()) lip->SetColor(engine::Color::White().WithAlpha(0));
}

void BuildAdsScreen(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(AdsDevController::kSceneName);
    auto* controller = root->AddComponent<AdsDevController>();
    engine::Canvas* canvas = samples::AddScreenCanvas(*root);
    engine::Image* backdrop = samples::AddStretchedPanel(canvas->gameObject(), "Panel", kBackdrop);
    auto* animation = backdrop->gameObject().AddComponent<SceneDefaultAnimation>();
    animation->SetController(controller);
    controller->Animation = animation;

    popup_skin::Card card =
        popup_skin::AddCard(backdrop->gameObject(), popup_skin::kMessage, {1000, 1500}, "Ads");
    engine::GameObject& body = *card.body;
    popup_skin::AddLabel(body, "Hint", "Each button asks the ads manager for one kind of ad.", 40,
                         popup_skin::kMessage.bodyInk, {900, 90}, {0, 520});

    // Each click handler keeps this reference and tests it before the call, so a click does
    // nothing when the reference is empty.
    engine::Ref<AdsDevController> self(controller);
    for (size_t i = 0; i < kActions.size(); ++i) {
        const AdsAction& action = kActions[i];
        const float x = i % 2 == 0 ? -kColumnX : kColumnX;
        // The integer division gives the row: button 3 is odd, so x is 250, and 3 / 2 = 1 puts y
        // at 330 - 200 = 130.
        const float y = kFirstRow - static_cast<float>(i / 2) * kRowStep;
        engine::Button* button = popup_skin::AddButton(body, action.name, action.label,
                                                       i % 2 == 0 ? popup_skin::kOk : popup_skin::kYes, kButtonSize,
                                                       {x, y});
        Skin(*button, i % 2 == 0 ? "button_primary" : "button_secondary");
        // The method pointer is copied into the handler, which therefore holds nothing that
        // belongs to the loop.
        button->onClick.Connect([self, run = action.run] {
            if (self) std::invoke(run, *self);
        });
    }

    popup_skin::AddBlock(body, "OutcomeBand", popup_skin::kMessage.header.WithAlpha(0.18f), {900, 260}, {0, -420});
    popup_skin::AddLabel(body, "OutcomeTitle", "Last outcome", 40, popup_skin::kMessage.bodyInk, {860, 70},
                         {0, -340});
    engine::Text* outcome = popup_skin::AddLabel(body, "Outcome", "", 52, popup_skin::kMessage.bodyInk,
                                                 {860, 150}, {0, -450});
    outcome->SetBold(true);
    controller->SetOutcomeText(outcome);
}

}  // namespace

void RegisterAdsDevScreen(engine::Engine& engine) {
    // The builder only creates the entry object; the screen itself loads when DevSceneEntry runs
    // the callback.
    engine.scenes().RegisterBuilder("DAds", [](engine::Scene&) {
        engine::GameObject::Create("DAds")->AddComponent<DevSceneEntry>()->open = [] {
            Manager::Load(AdsDevController::kSceneName);
        };
    });
    engine.scenes().RegisterBuilder(AdsDevController::kSceneName, BuildAdsScreen);
}

}  // namespace qm::app
