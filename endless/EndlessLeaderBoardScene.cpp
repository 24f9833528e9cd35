/*
 * Builds the object tree of the leaderboard screen and hands its widgets to the components that
 * run it. The builder is registered under the scene's name; when it runs, it lays out the canvas,
 * a wrapper that fits the card to the screen, the card, the list, the editor and the profile, and
 * gives the controller its parts last. The helpers share one pattern: create the widgets, collect
 * their pointers in a Parts struct, add the component, call SetParts. The list is left empty here,
 * and the controller gets MakeRow to fill it.
 */
#include "endless/EndlessLeaderBoardScene.h"

#include <algorithm>

#include "endless/EndlessLeaderBoard.h"
#include "endless/EndlessLeaderBoardBots.h"
#include "endless/EndlessLeaderBoardControl.h"
#include "endless/EndlessLeaderBoardEditProfile.h"
#include "endless/EndlessLeaderBoardElement.h"
#include "endless/EndlessLeaderBoardProfile.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/SceneDefaultAnimation.h"
#include "framework/samples/SampleUi.h"
#include "menus/PopupSkin.h"
#include "services/LocalizationTool/LocalizationController.h"

namespace qm {

namespace {

using namespace popup_skin;

constexpr PopupStyle kBoard{{0.35f, 0.24f, 0.55f, 1},
                            {0.97f, 0.94f, 0.99f, 1},
                            {0.20f, 0.13f, 0.32f, 1},
                            {1, 1, 1, 1},
                            {0.22f, 0.16f, 0.30f, 1}};
constexpr engine::Vec2 kCardSize{980, 1720};
constexpr engine::Vec2 kRowSize{900, 104};
// Measured upward from the middle of the list. Row 1 is at 504 and row 10 at 504 - 9 * 112 = -504,
// so ten rows are centred. Rows 104 high leave gaps of 8, and the outer edges at 556 stay within
// the list's half height of 570.
constexpr float kFirstRowY = 504;
constexpr float kRowStep = 112;
constexpr engine::Color kRowTint{1, 1, 1, 1};
constexpr engine::Color kRowTintAlt{0.92f, 0.89f, 0.97f, 1};
constexpr engine::Color kPlayerTint{1.0f, 0.90f, 0.58f, 1};
constexpr engine::Color kGold{0.98f, 0.78f, 0.22f, 1};

// Shrinks its object, laid out at `size`, to fit inside its parent's rectangle on screens
// shorter or narrower than the layout.
class FitInParent : public engine::Component {
public:
    engine::Vec2 size;
    // Worked out again at each LateUpdate, so the scale follows a parent that changes size.
    void LateUpdate() override {
        engine::GameObject* parent = gameObject().parent();
        auto* rect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
        // A size of zero or less turns the fitting off and keeps the division below from having a
        // zero divisor.
        if (!rect || size.x <= 0 || size.y <= 0) return;
        const engine::Rect r = rect->rect();
        // The smaller ratio wins so that both sides fit, and the 1 stops the card from growing on
        // large screens. For a size of 1020 x 1780, a 1080 x 1600 parent gives min(1, 1.06, 0.90),
        // about 0.90, while 1080 x 1920 gives 1.
        const float scale = std::min({1.f, r.width / size.x, r.height / size.y});
        gameObject().transform().SetLocalScale({scale, scale, 1});
    }
};

std::string Localize(const std::string& key) { return localization::LocalizationController::Localize(key); }

// A picture from the leaderboard atlas, kept in proportion inside its box.
engine::Image* AddPicture(engine::GameObject& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at) {
    engine::Image* image = AddBlock(parent, name, engine::Color::White(), size, at);
    image->SetPreserveAspect(true);
    return image;
}

engine::Text* AddLeftLabel(engine::GameObject& parent, const std::string& name, int fontSize, engine::Color color,
                           engine::Vec2 size, engine::Vec2 at) {
    engine::Text* text = AddLabel(parent, name, "", fontSize, color, size, at);
    // The label is aligned left inside its box, but `at` is still the middle of the box: in a row
    // the name's box is 380 wide at left + 420, so its text begins at left + 230.
    text->SetAlignment(engine::TextAnchor::MiddleLeft);
    return text;
}

// index counts from 0 at the top, while the object names count from 1. The texts and pictures stay
// empty until the element's Setup.
EndlessLeaderBoardElement* MakeRow(engine::GameObject& list, int index) {
    const engine::Vec2 at{0, kFirstRowY - kRowStep * static_cast<float>(index)};
    engine::Image* back = AddBlock(list, "Row_" + std::to_string(index + 1), index % 2 ? kRowTintAlt : kRowTint,
                                   kRowSize, at);
    engine::GameObject& row = back->gameObject();
    // Children are placed from the row's centre, so the left edge is -450: the medal is at -390,
    // the avatar at -285 and the gift at 390.
    const float left = -kRowSize.x / 2;
    EndlessLeaderBoardElement::Parts parts;
    parts.medal = AddPicture(row, "Medal", {78, 94}, {left + 60, 0});
    // Shares its place with the medal. The two don't clash, because the element blanks this text
    // for ranks 1 to 3.
    parts.textRanking = AddLabel(row, "Rank", "", 40, engine::Color::White(), {70, 60}, {left + 60, -4});
    parts.textRanking->SetBold(true);
    parts.avatar = AddPicture(row, "Avatar", {86, 86}, {left + 165, 0});
    parts.playerName = AddLeftLabel(row, "Name", 46, kBoard.bodyInk, {380, 80}, {left + 420, 0});
    parts.score = AddLabel(row, "Score", "", 46, kBoard.header, {200, 80}, {220, 0});
    parts.score->SetBold(true);
    parts.reward = AddPicture(row, "Reward", {88, 88}, {kRowSize.x / 2 - 60, 0});
    // The background is the row's own object, which also carries the element, so tinting it
    // colours the whole row.
    parts.background = back;
    parts.playerTint = kPlayerTint;
    auto* element = row.AddComponent<EndlessLeaderBoardElement>();
    element->SetParts(parts);
    return element;
}

EndlessLeaderBoardProfile* BuildProfile(engine::GameObject& body, EndlessLeaderBoardEditProfile* edit) {
    // The list ends at 100 - 570 = -470 and this panel begins at -650 + 150 = -500, which leaves
    // 30 between them. A change to either height or position has to keep them apart.
    engine::Image* panel = AddBlock(body, "Profile", kBoard.header, {900, 300}, {0, -650});
    engine::GameObject& p = panel->gameObject();
    AddBlock(p, "ProfileShine", engine::Color::White().WithAlpha(0.10f), {880, 100}, {0, 90});
    EndlessLeaderBoardProfile::Parts parts;
    parts.medal = AddPicture(p, "Medal", {120, 146}, {-370, 10});
    // A clear block that serves only as a holder: switching it off hides the rank text in one step
    // for ranks 1 to 3, when the medal in nearly the same place is what counts.
    engine::Image* container = AddBlock(p, "RankBox", engine::Color::Clear(), {110, 110}, {-370, 4});
    parts.rankContainer = &container->gameObject();
    parts.textRank = AddLabel(container->gameObject(), "Rank", "", 30, engine::Color::White(), {110, 100});
    parts.textRank->SetBold(true);
    parts.avatar = AddPicture(p, "Avatar", {170, 170}, {-215, 10});
    parts.playerName = AddLeftLabel(p, "Name", 54, engine::Color::White(), {400, 80}, {110, 55});
    parts.playerName->SetBold(true);
    // The caption is written here because the profile component gets no pointer to it.
    AddLeftLabel(p, "BestLabel", 38, kGold, {200, 60}, {10, -35})->SetText(Localize("Best"));
    parts.score = AddLeftLabel(p, "Score", 52, engine::Color::White(), {240, 70}, {200, -35});
    parts.score->SetBold(true);
    parts.reward = AddPicture(p, "Reward", {130, 130}, {370, 40});
    parts.editProfileBtn = AddButton(p, "EditProfile", Localize("Edit"), kOk, {200, 84}, {340, -95});
    // AddButton makes the caption itself, so it has to be looked up under the button. The result
    // is used without a test: a button made without a text child would crash here.
    parts.editProfileBtn->gameObject().GetComponentInChildren<engine::Text>(true)->SetFontSize(40);
    parts.editProfile = edit;
    auto* profile = p.AddComponent<EndlessLeaderBoardProfile>();
    profile->SetParts(parts);
    return profile;
}

EndlessLeaderBoardEditProfile* BuildEditProfile(engine::GameObject& body) {
    // The shade is the root of the editor: it carries the component and is the object switched off
    // below, so the card on it appears and disappears with it. It is 10 smaller than the
    // leaderboard card on each side.
    engine::Image* shade = AddBlock(body, "EditShade", engine::Color::Black().WithAlpha(0.55f),
                                    {kCardSize.x - 20, kCardSize.y - 20});
    // Taps on the shade stop there instead of reaching the list below.
    shade->SetRaycastTarget(true);
    Card card = AddCard(shade->gameObject(), kBoard, {860, 980}, Localize("Edit profile"));
    engine::GameObject& b = *card.body;
    EndlessLeaderBoardEditProfile::Parts parts;
    parts.currentAva = AddPicture(b, "CurrentAvatar", {220, 220}, {0, 230});

    engine::Image* fieldBack = AddBlock(b, "NameField", engine::Color::White(), {640, 110}, {0, 30});
    // The field's own picture has to take taps, since the InputField is added to this same object.
    fieldBack->SetRaycastTarget(true);
    AddBlock(fieldBack->gameObject(), "Underline", kBoard.header, {640, 8}, {0, -51});
    engine::Text* fieldText = AddLabel(fieldBack->gameObject(), "Text", "", 56, kBoard.bodyInk, {600, 100});
    auto* field = fieldBack->gameObject().AddComponent<engine::InputField>();
    field->SetTextComponent(fieldText);
    // Wider than the 15 characters the editor accepts, so a longer name can be typed and is then
    // turned down by the editor, not cut off by the field.
    field->SetCharacterLimit(32);
    parts.editField = field;

    const float step = 112;
    for (int i = 0; i < EndlessLeaderBoardBots::kAvatarCount; ++i) {
        // Taking away 3 puts avatar 3 in the middle: avatar 0 is at -336 and avatar 6 at 336, so
        // the strip is centred for seven. Another count needs another offset.
        const engine::Vec2 at{(static_cast<float>(i) - 3) * step, -150};
        engine::Image* face = AddPicture(b, "Avatar_" + std::to_string(i), {100, 100}, at);
        face->SetRaycastTarget(true);
        if (auto sprite = EndlessLeaderBoard::GetAvatar(i)) face->SetSprite(sprite);
        auto* button = face->gameObject().AddComponent<engine::Button>();
        button->SetTargetGraphic(face);
        // Buttons are added in avatar order, so allAvatar[i] carries the picture of avatar i. Keep
        // that order, as the position is the only link between a button and its number here.
        parts.allAvatar.push_back(button);
    }
    parts.ok = AddButton(b, "Ok", Localize("OK"), kYes, {380, 140}, {0, -340});
    auto* edit = shade->gameObject().AddComponent<EndlessLeaderBoardEditProfile>();
    edit->SetParts(parts);
    // Hidden only after the parts are set, so the editor is complete when Open first shows it.
    shade->gameObject().SetActive(false);
    return edit;
}

}  // namespace

void BuildEndlessLeaderBoardScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(EndlessLeaderBoardControl::LEADERBOARD_SCENE_NAME);
    auto* controller = root->AddComponent<EndlessLeaderBoardControl>();
    engine::Canvas* canvas = samples::AddScreenCanvas(*root);
    controller->SetCanvas(canvas);
    // Fit stands between canvas and card so that each scale has its own object. FitInParent writes
    // the local scale at every LateUpdate and the animation scales the card's panel; on one
    // object, the fitting would overwrite the animation.
    engine::GameObject* fit = engine::GameObject::Create("Fit", &canvas->gameObject());
    fit->SetLayer(canvas->gameObject().layer());
    fit->AddComponent<engine::RectTransform>()->SetSizeDelta(kCardSize);
    // A little room around the card on every screen.
    fit->AddComponent<FitInParent>()->size = {kCardSize.x + 40, kCardSize.y + 60};
    Card card = AddCard(*fit, kBoard, kCardSize, Localize("Leaderboard"));
    auto* animation = card.panel->AddComponent<SceneDefaultAnimation>();
    animation->m_AnimationType = SceneDefaultAnimation::AnimationType::Scale;
    animation->m_ShowEaseType = SceneDefaultAnimation::EaseType::easeOutBack;
    animation->m_HideEaseType = SceneDefaultAnimation::EaseType::easeInBack;
    // Linked both ways: the animation knows its controller, and the controller gets the animation
    // on the next line.
    animation->SetController(controller);
    controller->Animation = animation;

    engine::GameObject& body = *card.body;
    // Half the card less a margin of 10 on each side, {480, 850}, which puts the Close button at
    // {418, 775}, in the top right corner.
    const engine::Vec2 half{(kCardSize.x - 20) / 2, (kCardSize.y - 20) / 2};
    engine::Image* list = AddBlock(body, "List", kBoard.frame.WithAlpha(0.12f), {930, 1140}, {0, 100});
    EndlessLeaderBoardControl::Parts parts;
    parts.rectView = &list->gameObject();
    parts.makeRow = MakeRow;
    // The editor is built before the profile because the profile keeps a pointer to it for its
    // Edit button.
    parts.editProfile = BuildEditProfile(body);
    parts.profile = BuildProfile(body, parts.editProfile);
    // The editor is drawn over the profile and the list.
    parts.close = AddButton(body, "Close", "X", kClose, {96, 96}, {half.x - 62, half.y - 75});
    // Has to follow the creation of every other child of body: the profile and Close were added
    // after the editor and would otherwise be drawn over it.
    parts.editProfile->gameObject().SetAsLastSibling();
    controller->SetParts(std::move(parts));
}

void RegisterEndlessLeaderBoardScene(engine::Engine& engine) {
    engine.scenes().RegisterBuilder(EndlessLeaderBoardControl::LEADERBOARD_SCENE_NAME, BuildEndlessLeaderBoardScene);
}

}  // namespace qm
