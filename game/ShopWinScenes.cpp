/*
 * Builds the shop and the win screen as object trees and registers both builders with the engine
 * under the names their controllers define. Each builder makes a root with its controller, lets
 * MakeContent add the canvas and the animated content, hangs skinned pictures, labels and buttons
 * on that content, and hands the pieces the controller works with over in one SetParts call at the
 * end. Labels built with an empty text are among those pieces. Positions are offsets from the
 * parent's centre in canvas units, with y pointing up.
 */
#include "game/ShopWinScenes.h"

#include "data/DataText.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/SceneDefaultAnimation.h"
#include "framework/samples/SampleUi.h"
#include "game/FreeHintButton.h"
#include "game/HintCounterBoard.h"
#include "game/ShopController.h"
#include "game/SkinUi.h"
#include "game/WinController.h"
#include "menus/PopupSkin.h"

namespace qm {

namespace {

using skin_ui::AddInkLabel;
using skin_ui::AddSkinButton;
using skin_ui::AddSkinCard;
using skin_ui::AddSkinImage;

constexpr float kShopCardWidth = 880;
constexpr float kWinCardWidth = 900;
constexpr engine::Vec2 kRoundButton{140, 140};

// A wide skin button `width` across in the skin's proportions.
engine::Vec2 WideButton(float width) { return {width, skin_ui::SkinHeight("button_primary", width, width * 0.4f)}; }

// The screen's canvas and the content that pops in and out with the screen.
template <typename ControllerT>
engine::GameObject& MakeContent(ControllerT& controller, engine::GameObject& root) {
    // The canvas comes first: the controller keeps it, and the content is parented to its object
    // and takes its layer.
    engine::Canvas* canvas = samples::AddScreenCanvas(root);
    controller.SetCanvas(canvas);
    engine::GameObject* content = engine::GameObject::Create("Content", &canvas->gameObject());
    content->SetLayer(canvas->gameObject().layer());
    content->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
    auto* animation = content->AddComponent<SceneDefaultAnimation>();
    // The content grows in and shrinks out. The back curves run slightly past their range, so the
    // card overshoots its full size on entry before it settles.
    animation->m_AnimationType = SceneDefaultAnimation::AnimationType::Scale;
    animation->m_ShowEaseType = SceneDefaultAnimation::EaseType::easeOutBack;
    animation->m_HideEaseType = SceneDefaultAnimation::EaseType::easeInBack;
    // The link goes both ways: the animation knows its controller, and the controller reaches the
    // animation through Animation.
    animation->SetController(&controller);
    controller.Animation = animation;
    return *content;
}

// A block in a clear colour: an invisible parent through which a whole group can be shown or
// hidden at once.
engine::GameObject& AddGroup(engine::GameObject& parent, const char* name, engine::Vec2 size, engine::Vec2 at) {
    return popup_skin::AddBlock(parent, name, engine::Color::Clear(), size, at)->gameObject();
}

}  // namespace

void BuildShopScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(ShopController::SHOP_SCENE_NAME);
    auto* controller = root->AddComponent<ShopController>();
    engine::GameObject& content = MakeContent(*controller, *root);
    engine::Image* panel = AddSkinCard(content, kShopCardWidth, {0, 40}, DataText::Localize("Shop"));
    engine::GameObject& card = panel->gameObject();
    // Half the card's size is its top right corner seen from its centre: 880 wide at 440 / 560 is
    // about 691 high, so the corner is near (440, 346).
    const engine::Vec2 half = panel->rectTransform()->sizeDelta() / 2;

    engine::Image* bulb = AddSkinImage(card, "HintIcon", "icon_hint", {180, 180}, {0, 150});
    bulb->SetPreserveAspect(true);
    HintCounterBoard::Create(bulb->gameObject(), 1);
    AddInkLabel(card, "FreeHintNote", DataText::Localize("One free hint every day"), 52, {740, 100}, {0, -10});

    ShopController::Parts parts;
    // WideButton(480) takes its height from the skin, or 480 x 0.4 = 192 without it. The two names
    // put together here begin with the scene name, like the "Shop_Btn_Back_Click" the controller
    // logs.
    parts.freeHint = FreeHintButton::Create(
        card, {0, -165}, WideButton(480),
        {std::string(ShopController::SHOP_SCENE_NAME) + "_Btn_FreeHint_Click",
         std::string(ShopController::SHOP_SCENE_NAME) + "_Btn_AdRewardHint_Click", ""});
    // The centre lies 40 in from the corner on both axes. Being 140 across, the button reaches 30
    // past the card's top and right edges.
    parts.close = AddSkinButton(card, "Close", "button_round", "", kRoundButton, {half.x - 40, half.y - 40},
                                "wrong_mark");
    // Last, because SetParts connects to the close button's click and so needs the finished
    // button.
    controller->SetParts(parts);
}

void BuildWinScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(WinController::WIN_SCENE_NAME);
    auto* controller = root->AddComponent<WinController>();
    engine::GameObject& content = MakeContent(*controller, *root);

    // Three stars over the card, the middle one raised.
    AddSkinImage(content, "StarLeft", "star_full", {170, 170}, {-200, 590})->SetPreserveAspect(true);
    AddSkinImage(content, "StarRight", "star_full", {170, 170}, {200, 590})->SetPreserveAspect(true);
    AddSkinImage(content, "StarMiddle", "star_full", {230, 230}, {0, 640})->SetPreserveAspect(true);

    // The card is about 707 high around y = 120, so it spans roughly -234 to 474, with the stars
    // above and the buttons below it.
    engine::GameObject& card = AddSkinCard(content, kWinCardWidth, {0, 120}, DataText::Localize("Well done!"))->gameObject();
    WinController::Parts parts;
    parts.stageTitle = AddInkLabel(card, "StageTitle", "", 84, {760, 110}, {0, 185});
    parts.stageTitle->SetBold(true);

    // This group and NextStoryPanel share one size and place, so only one of them may show at a
    // time.
    engine::GameObject& stagePanel = AddGroup(card, "NextStagePanel", {800, 340}, {0, -90});
    AddSkinImage(stagePanel, "Badge", "badge_completed", {200, 200}, {0, 45})->SetPreserveAspect(true);
    parts.comingSoonText = AddInkLabel(stagePanel, "ComingSoon", "", 52, {740, 90}, {0, -90});
    parts.nextStagePanel = &stagePanel;

    engine::GameObject& storyPanel = AddGroup(card, "NextStoryPanel", {800, 340}, {0, -90});
    AddSkinImage(storyPanel, "Star", "star_full", {120, 120}, {0, 90})->SetPreserveAspect(true);
    // With a 500 x 130 sprite, 760 wide gives 197.6 high; the fallback of 198 is that value
    // rounded.
    const engine::Vec2 ribbonSize{760, skin_ui::SkinHeight("panel_header", 760, 198)};
    engine::Image* ribbon = AddSkinImage(storyPanel, "StoryRibbon", "panel_header", ribbonSize, {0, -60},
                                         popup_skin::kMessage.header);
    parts.nextStoryName = popup_skin::AddLabel(ribbon->gameObject(), "NextStoryName", "", 54,
                                               engine::Color::White(), {ribbonSize.x - 160, ribbonSize.y - 50}, {0, 6});
    parts.nextStoryName->SetBold(true);
    parts.nextStoryName->SetWrap(false);
    parts.nextStoryPanel = &storyPanel;
    // The screen starts with the stage group showing. The story group is hidden only after it is
    // built, so the pointers in parts are already set.
    storyPanel.SetActive(false);

    // The way on below the card: next, and under it a replay and the way home.
    parts.next = AddSkinButton(content, "Next", "button_primary", DataText::Localize("Next"), WideButton(560), {0, -390});
    // AddSkinButton returns just the button, so its label is looked up among the children.
    parts.nextButtonText = parts.next->gameObject().GetComponentInChildren<engine::Text>(true);
    // Retry and Home are 400 wide with centres 210 either side of the middle, which leaves a gap
    // of 20: one ends at -10, the other starts at 10.
    parts.retry =
        AddSkinButton(content, "Retry", "button_secondary", DataText::Localize("Replay"), WideButton(400), {-210, -610});
    parts.home = AddSkinButton(content, "Home", "button_secondary", DataText::Localize("Home"), WideButton(400),
                               {210, -610}, "icon_home");
    controller->SetParts(parts);
}

void RegisterShopWinScenes(engine::Engine& engine) {
    engine.scenes().RegisterBuilder(ShopController::SHOP_SCENE_NAME, BuildShopScene);
    engine.scenes().RegisterBuilder(WinController::WIN_SCENE_NAME, BuildWinScene);
}

}  // namespace qm
