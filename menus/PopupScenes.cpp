/*
 * Builds the three popup scenes in code and registers a builder for each under its scene name.
 * Each builder creates a root object with its controller, has MakeFrame add the canvas, tap
 * catcher and animated card, fills the card's body, and hands the finished parts to SetParts. The
 * two message popups share BuildMessagePopup and differ in style, message height and the padlock;
 * the reward notice lays out its own gift and amount. Positions inside a card are offsets from the
 * centre of its body.
 */
#include "menus/PopupScenes.h"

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
#include "menus/LockedStoryPopupController.h"
#include "menus/PopupController.h"
#include "menus/PopupSkin.h"
#include "menus/PopupTexts.h"
#include "menus/ReceiveItemPopupController.h"
#include "services/ThemeManager.h"

namespace qm {

namespace {

using namespace popup_skin;

// The frame takes 10 units on each side, which leaves a body of 880 x 800, reaching 440 sideways
// and 400 up and down from its centre. The offsets below are chosen against those limits.
constexpr engine::Vec2 kCardSize{900, 820};
constexpr engine::Vec2 kWideButton{440, 150};
// Two of these at x = -195 and 195 cover 15 to 375 on either side, leaving a gap of 30 between
// them and 65 to the body's edge.
constexpr engine::Vec2 kPairButton{360, 150};
// A button 150 high centred here covers -325 to -175, so content above the row has to end by -175.
constexpr float kButtonRow = -250;
constexpr const char* kLockIcon = "icon_lock";

// What a builder needs back from MakeFrame: the catcher to pass on as the background part, and the
// card whose body takes the content.
struct Frame {
    engine::Button* background;
    Card card;
};

// Canvas > Background (an invisible catcher of taps beside the card) and the card, whose
// panel pops in and out with the screen. The dimming behind comes from the scene manager.
template <typename ControllerT>
Frame MakeFrame(ControllerT& controller, engine::GameObject& root, const PopupStyle& style,
                engine::Vec2 cardSize) {
    engine::Canvas* canvas = samples::AddScreenCanvas(root);
    controller.SetCanvas(canvas);
    engine::Image* catcher =
        samples::AddStretchedPanel(canvas->gameObject(), "Background", engine::Color::Clear());
    // The catcher is transparent, so it has to be made a raycast target explicitly to receive
    // taps.
    catcher->SetRaycastTarget(true);
    auto* background = catcher->gameObject().AddComponent<engine::Button>();
    background->SetTargetGraphic(catcher);
    Card card = AddCard(canvas->gameObject(), style, cardSize, PopupData::kDefaultTitle);
    // The animation sits on the panel rather than the canvas, so the card scales while the
    // full-screen catcher keeps its size.
    auto* animation = card.panel->AddComponent<SceneDefaultAnimation>();
    animation->m_AnimationType = SceneDefaultAnimation::AnimationType::Scale;
    animation->m_ShowEaseType = SceneDefaultAnimation::EaseType::easeOutBack;
    animation->m_HideEaseType = SceneDefaultAnimation::EaseType::easeInBack;
    animation->SetController(&controller);
    controller.Animation = animation;
    return {background, card};
}

// Title, message, OK, Yes, No and the close cross, wired to the controller.
void BuildMessagePopup(PopupController& controller, engine::GameObject& root,
                       const PopupStyle& style, float messageY) {
    Frame frame = MakeFrame(controller, root, style, kCardSize);
    engine::GameObject& body = *frame.card.body;
    engine::Text* message =
        AddLabel(body, "Message", "", 52, style.bodyInk, {760, 300}, {0, messageY});
    message->SetLineSpacing(1.1f);
    PopupController::Parts parts;
    parts.title = frame.card.title;
    parts.text = message;
    parts.background = frame.background;
    parts.okButton =
        AddButton(body, "OkButton", LocalizePopupLabel("OK"), kOk, kWideButton, {0, kButtonRow});
    parts.yesButton = AddButton(body, "YesButton", LocalizePopupLabel("Yes"), kYes, kPairButton,
                                {-195, kButtonRow});
    parts.noButton =
        AddButton(body, "NoButton", LocalizePopupLabel("No"), kNo, kPairButton, {195, kButtonRow});
    // Half the body's size; the 20 is twice the skin's frame width and has to change with it. That
    // gives 440 and 400, so the cross is centred at (378, 325), the middle of the header band. Its
    // left edge, 378 - 48 = 330, is just where the title's box ends.
    const engine::Vec2 half{(kCardSize.x - 20) / 2, (kCardSize.y - 20) / 2};
    parts.closeButton =
        AddButton(body, "CloseButton", "X", kClose, {96, 96}, {half.x - 62, half.y - 75});
    // The editor layout of the shared popup is the OK one.
    parts.yesButton->gameObject().SetActive(false);
    parts.noButton->gameObject().SetActive(false);
    controller.SetParts(parts);
}

// A padlock drawn from blocks, above the message.
void AddPadlock(engine::GameObject& body, engine::Vec2 at, const PopupStyle& style) {
    // A transparent holder, so the whole lock moves with one position. The legs reach down to 7
    // while the case reaches up to 25, and the case is added after them so that it covers their
    // lower ends.
    engine::Image* lock = AddBlock(body, "Padlock", engine::Color::Clear(), {160, 190}, at);
    engine::GameObject& g = lock->gameObject();
    const engine::Color steel{0.62f, 0.64f, 0.70f, 1};
    AddBlock(g, "ShackleLeft", steel, {26, 90}, {-47, 52});
    AddBlock(g, "ShackleRight", steel, {26, 90}, {47, 52});
    AddBlock(g, "ShackleTop", steel, {120, 26}, {0, 92});
    AddBlock(g, "Case", style.header, {160, 120}, {0, -35});
    AddBlock(g, "CaseShine", engine::Color::White().WithAlpha(0.2f), {140, 24}, {0, 6});
    AddBlock(g, "Keyhole", style.frame, {26, 48}, {0, -42});
}

// A gift box drawn from blocks, above the amount.
void AddGift(engine::GameObject& body, engine::Vec2 at) {
    engine::Image* gift = AddBlock(body, "Gift", engine::Color::Clear(), {220, 220}, at);
    engine::GameObject& g = gift->gameObject();
    const engine::Color box{0.22f, 0.55f, 0.72f, 1};
    const engine::Color ribbon{0.93f, 0.30f, 0.32f, 1};
    AddBlock(g, "Box", box, {180, 140}, {0, -30});
    AddBlock(g, "Lid", engine::Color{0.18f, 0.47f, 0.62f, 1}, {200, 46}, {0, 52});
    // Runs from the bottom of the box at -100 up to 86, past the lid's top at 75, so the ribbon
    // crosses both. The bow's halves start at 70 and overlap its upper end.
    AddBlock(g, "RibbonUp", ribbon, {34, 186}, {0, -7});
    AddBlock(g, "BowLeft", ribbon, {56, 40}, {-32, 90});
    AddBlock(g, "BowRight", ribbon, {56, 40}, {32, 90});
}

}  // namespace

void BuildPopupScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(PopupController::POPUP_SCENE_NAME);
    auto* controller = root->AddComponent<PopupController>();
    // At 40 the message box, 300 high, covers -110 to 190, between the button row at -175 and the
    // header's lower edge at 250.
    BuildMessagePopup(*controller, *root, kMessage, 40);
}

void BuildLockedStoryPopupScene(engine::Scene& /*scene*/) {
    auto* root =
        engine::GameObject::Create(LockedStoryPopupController::LOCKEDSTORYPOPUP_SCENE_NAME);
    auto* controller = root->AddComponent<LockedStoryPopupController>();
    BuildMessagePopup(*controller, *root, kLockedStory, -70);
    // The message label was created directly under the card's body, so its parent is that body.
    engine::GameObject& body = *controller->text()->gameObject().parent();
    // The skin's padlock in the current theme's look; drawn from blocks without a skin.
    if (auto lock = ThemeManager::CurrentTheme()->GetImage(kLockIcon)) {
        engine::Image* icon = AddBlock(body, "Padlock", engine::Color::White(), {210, 210}, {0, 125});
        icon->SetSprite(std::move(lock));
        icon->SetPreserveAspect(true);
    } else {
        AddPadlock(body, {0, 125}, kLockedStory);
    }
    // The padlock needs the upper part of the card. At y = -70 the original height of 300 would
    // reach down to -220, into the button row; 200 ends at -170, just above it.
    controller->text()->rectTransform()->SetSizeDelta({760, 200});
    controller->text()->SetFontSize(48);
}

void BuildReceiveItemPopupScene(engine::Scene& /*scene*/) {
    auto* root =
        engine::GameObject::Create(ReceiveItemPopupController::RECEIVEITEMPOPUP_SCENE_NAME);
    auto* controller = root->AddComponent<ReceiveItemPopupController>();
    Frame frame = MakeFrame(*controller, *root, kReward, kCardSize);
    engine::GameObject& body = *frame.card.body;
    AddGift(body, {0, 120});
    // The amount takes the place of the message: the record's text is written here. Its box covers
    // -135 to -15, below the gift, which ends at 10, and above the button row.
    engine::Text* amount = AddLabel(body, "Amount", "", 84, kReward.bodyInk, {700, 120}, {0, -75});
    amount->SetBold(true);
    ReceiveItemPopupController::Parts parts;
    parts.title = frame.card.title;
    parts.text = amount;
    parts.background = frame.background;
    parts.okButton =
        AddButton(body, "OkButton", LocalizePopupLabel("OK"), kYes, kWideButton, {0, kButtonRow});
    controller->SetParts(parts);
}

void RegisterPopupScenes(engine::Engine& engine) {
    engine::SceneManager& scenes = engine.scenes();
    // The names are the same constants the controllers return from SceneName, so a scene and its
    // controller stay in step when one is renamed.
    scenes.RegisterBuilder(PopupController::POPUP_SCENE_NAME, BuildPopupScene);
    scenes.RegisterBuilder(LockedStoryPopupController::LOCKEDSTORYPOPUP_SCENE_NAME,
                           BuildLockedStoryPopupScene);
    scenes.RegisterBuilder(ReceiveItemPopupController::RECEIVEITEMPOPUP_SCENE_NAME,
                           BuildReceiveItemPopupScene);
}

}  // namespace qm
