/*
 * Builds the three list screens out of UI objects and registers a builder for each under its scene
 * name. Every builder makes a root object with its controller, has StoryScreenFrame::Build lay out
 * the common frame, then hands the frame's parts to the controller. Story cards are made during
 * the build, one per available story, while the stage and content-check screens give their
 * controller a function that makes a card on demand. The card makers collect the pieces they
 * create and wire them into an item component, which fills in the content later.
 */
#include "story/StoryScenes.h"

#include "analytics/DebugSwitchActive.h"
#include "data/Const.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "story/StageListThumbnailController.h"
#include "story/StageSelectController.h"
#include "story/StageSelectItem.h"
#include "story/StageThumbnailItem.h"
#include "story/StoryScreenFrame.h"
#include "story/StorySelectController.h"
#include "story/StorySelectItem.h"
#include "story/StorySkin.h"

namespace qm {

namespace {

using namespace story_skin;

// The skin's card frames are 300 x 390 pixels around a see-through window of 224 x 306 pixels
// whose centre lies 4.5 pixels above the frame's; the cards scale them up and back the window
// with a plain panel, which also hides the lock printed on the locked frame.
constexpr engine::Vec2 kFramePixels{300, 390};
constexpr engine::Vec2 kWindowPixels{224, 306};
constexpr float kWindowRisePixels = 4.5f;
// Story cards: name, 4:3 thumbnail, description and progress, top to bottom.
constexpr engine::Vec2 kStoryCard{440, 572};
// Narrower than the card's scaled window, 224 * 440 / 300 = 328.5 units, so the picture stays
// inside the frame.
constexpr engine::Vec2 kStoryThumbnail{316, 237};
// Measured from the card's centre, the name spans 168 to 224, the thumbnail -76.5 to 160.5, the
// description -151 to -85 and the progress bar -200 to -168. Moving or resizing one of them means
// checking its neighbours.
constexpr float kStoryThumbnailY = 42;
constexpr engine::Vec2 kStoryLine{316, 56};
// Stage cards: two to a row; the portrait thumbnails are cut to the window.
constexpr engine::Vec2 kStageCard{420, 546};
// With its centre at 50 the window spans -115 to 215, which leaves the "Level" text below it, at
// -197 to -127, uncovered.
constexpr engine::Vec2 kStageWindow{300, 330};
constexpr float kStageWindowY = 50;
// Four of these with gaps of 12 make a grid 924 units wide.
constexpr engine::Vec2 kThumbnailCell{222, 420};
// Name of the game on the home screen's ribbon, the same in every language.
constexpr const char* kGameTitle = "Quillmoor";
// Looked up when a story card is built, so the card keeps the language of that moment.
constexpr const char* kLockedKey = "Locked";
// Also the plain background of a content-check cell.
constexpr engine::Color kFrameFallback{0.93f, 0.90f, 0.84f, 1};
constexpr engine::Color kProgressGreen{0.30f, 0.72f, 0.36f, 1};

std::string Localize(const std::string& key) { return localization::LocalizationController::Localize(key); }

engine::RectTransform* RectOf(engine::GameObject& object) { return object.GetComponent<engine::RectTransform>(); }

// A card: the frame image carries the button, so the whole card takes the tap; its window is
// backed by a panel the card colours by its state.
engine::Image* AddCardFrame(engine::GameObject& group, const std::string& name, engine::Vec2 size,
                            engine::Button*& button, engine::Image*& backing) {
    // The card starts in the locked look, frame and backing alike. StageSelectItem::Setup swaps
    // the frame only for an open stage, so a locked card depends on this start.
    engine::Image* frame = AddSkinImage(group, name, "card_frame_locked", kFrameFallback, size);
    frame->SetRaycastTarget(true);
    button = frame->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(frame);
    // The width alone gives the scale, so a card size must keep the frame's 300 to 390 shape. A
    // stage card of 420 x 546 gives 1.4 both ways, which makes the panel 313.6 x 428.4 units,
    // raised by 6.3.
    const float scale = size.x / kFramePixels.x;
    // Made before the card's other children, so that the pictures and texts added later are drawn
    // over the panel.
    engine::GameObject* panel =
        MakeUiObject(frame->gameObject(), "Backing", kWindowPixels * scale, {0, kWindowRisePixels * scale});
    backing = panel->AddComponent<engine::Image>();
    backing->SetColor(kLockedBacking);
    // Leaves the frame, the button's target graphic, as the image that takes the tap.
    backing->SetRaycastTarget(false);
    return frame;
}

// A window that cuts its pictures to its own rectangle.
engine::GameObject* AddWindow(engine::GameObject& card, engine::Vec2 size, float y) {
    engine::GameObject* window = MakeUiObject(card, "Window", size, {0, y});
    window->AddComponent<engine::RectMask2D>();
    return window;
}

// The picture starts without a sprite, which the item sets later. The tint multiplies the sprite's
// colours: white leaves them as they are. Raycasts are off so that a picture does not take the tap
// meant for the card.
engine::Image* AddPicture(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                          engine::Color tint) {
    engine::GameObject* object = MakeUiObject(parent, name, size);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(tint);
    image->SetRaycastTarget(false);
    return image;
}

// The locked and unlocked thumbnails, and likewise the two names, are separate objects in the same
// place, so the look changes by showing one of a pair and hiding the other. The story's id is used
// here only for the object's name; the content comes with StorySelectItem::Setup.
StorySelectItem* MakeStoryCard(engine::GameObject& group, int storyId) {
    engine::Button* button = nullptr;
    engine::Image* backing = nullptr;
    engine::Image* frame = AddCardFrame(group, "Story" + std::to_string(storyId), kStoryCard, button, backing);
    engine::GameObject& card = frame->gameObject();
    StorySelectItem::Parts parts;
    parts.frameImage = frame;
    parts.backing = backing;
    parts.button = button;
    engine::GameObject* window = AddWindow(card, kStoryThumbnail, kStoryThumbnailY);
    parts.thumbnailUnlocked = AddPicture(*window, "Thumbnail", kStoryThumbnail, engine::Color::White());
    parts.thumbnailLocked = AddPicture(*window, "ThumbnailLocked", kStoryThumbnail, kLockedTint);
    parts.lockIcon = &AddSkinImage(card, "Lock", "icon_lock", engine::Color::Clear(), {150, 150},
                                   {0, kStoryThumbnailY})->gameObject();
    parts.nameTextUnlocked = AddText(card, "Name", "", 40, kInk, kStoryLine, {0, 196});
    parts.nameTextLocked = AddText(card, "NameLocked", "", 40, kLabelInk, kStoryLine, {0, 196});
    for (engine::Text* name : {parts.nameTextUnlocked.get(), parts.nameTextLocked.get()}) name->SetBold(true);
    parts.descriptionText = AddText(card, "Description", "", 25, kInk, {316, 66}, {0, -118});
    parts.descriptionTextLocked =
        AddText(card, "DescriptionLocked", Localize(kLockedKey), 30, kLabelInk, {316, 66}, {0, -118});

    // Progress: a track with a green fill that grows from the left, and "done/total" over it.
    engine::GameObject* progress = MakeUiObject(card, "Progress", {270, 32}, {0, -184});
    AddSkinImage(*progress, "Track", "countdown_bar_back", kBarShade, {270, 32});
    // The size of zero is only a start: the anchors and offsets below decide the fill's rectangle.
    engine::Image* fill = AddPicture(*progress, "Fill", {0, 0}, kProgressGreen);
    engine::RectTransform* fillRect = RectOf(fill->gameObject());
    // The left anchor is fixed at 0, so the right anchor's x sets the length, less the 8 units of
    // margin at each end. On the 270 unit track an x of 0.5 gives 135 - 16 = 119 units and an x of
    // 1 gives 254.
    fillRect->SetAnchorMin({0, 0});
    fillRect->SetAnchorMax({0, 1});
    fillRect->SetOffsetMin({8, 8});
    fillRect->SetOffsetMax({-8, -8});
    parts.progress = progress;
    parts.progressFill = fill;
    parts.progressText = AddText(*progress, "Count", "", 26, kLabelInk, {270, 32});
    parts.progressText->SetBold(true);

    auto* item = card.AddComponent<StorySelectItem>();
    item->SetParts(parts);
    return item;
}

// The index counts from 0 and only names the object, so index 0 makes "Stage1". Which stage the
// card shows is decided by the later call of StageSelectItem::Setup.
StageSelectItem* MakeStageCard(engine::GameObject& group, int index) {
    engine::Button* button = nullptr;
    engine::Image* backing = nullptr;
    engine::Image* frame = AddCardFrame(group, "Stage" + std::to_string(index + 1), kStageCard, button, backing);
    engine::GameObject& card = frame->gameObject();
    StageSelectItem::Parts parts;
    parts.frameImage = frame;
    parts.backing = backing;
    parts.button = button;
    engine::GameObject* window = AddWindow(card, kStageWindow, kStageWindowY);
    // The thumbnail keeps its shape at the window's width; its top and bottom are cut off.
    const engine::Vec2 picture{kStageWindow.x, kStageWindow.x * 465.f / 270.f};
    // The picture is 300 * 465 / 270, about 516.7 units tall, behind a window of 330, so about 93
    // units are lost at the top and as many at the bottom. Both thumbnails get the same sprite in
    // Setup; the locked one differs by its tint.
    parts.thumbnail = AddPicture(*window, "Thumbnail", picture, engine::Color::White());
    parts.thumbnailLocked = AddPicture(*window, "ThumbnailLocked", picture, kLockedTint);
    parts.lockMark = AddSkinImage(card, "Lock", "icon_lock", engine::Color::Clear(), {150, 150}, {0, kStageWindowY});
    // The centre lies at 166, 229 from the card's centre. With a half size of 55 the badge sticks
    // out 11 units past the card's right and top edges, so it belongs to the card and not to the
    // clipping window.
    parts.completedMark = AddSkinImage(card, "Completed", "badge_completed", kProgressGreen, {110, 110},
                                       {kStageCard.x / 2 - 44, kStageCard.y / 2 - 44});
    // Hidden until Setup finds the stage both open and completed.
    parts.completedMark->gameObject().SetActive(false);
    parts.textStageNumber = AddText(card, "Level", "", 46, kInk, {300, 70}, {0, -162});
    parts.textStageNumber->SetBold(true);
    auto* item = card.AddComponent<StageSelectItem>();
    // Done last, when the parts are complete: SetParts copies them and connects to the button.
    item->SetParts(parts);
    return item;
}

StageThumbnailItem* MakeThumbnailItem(engine::GameObject& group, int index) {
    // No size is given, because the grid sets each cell to kThumbnailCell.
    engine::GameObject* cell = MakeUiObject(group, "Thumbnail" + std::to_string(index + 1));
    auto* back = cell->AddComponent<engine::Image>();
    back->SetColor(kFrameFallback);
    back->SetRaycastTarget(true);
    auto* button = cell->AddComponent<engine::Button>();
    button->SetTargetGraphic(back);
    auto* item = cell->AddComponent<StageThumbnailItem>();
    item->m_Image = AddPicture(*cell, "Image", {kThumbnailCell.x - 16, kThumbnailCell.y - 80}, engine::Color::White());
    // Raised to leave room for the caption: the 340 unit tall picture spans -138 to 202 in a cell
    // that reaches from -210 to 210, and the caption spans -204 to -148.
    RectOf(item->m_Image->gameObject())->SetAnchoredPosition({0, 32});
    // Fits the whole picture into the space without stretching it, where a stage card would crop
    // it.
    item->m_Image->SetPreserveAspect(true);
    item->m_Text = AddText(*cell, "Text", "", 26, kInk, {kThumbnailCell.x - 12, 56}, {0, -kThumbnailCell.y / 2 + 34});
    // The handler holds a Ref and tests it at each click, so a click that comes after the item is
    // gone raises nothing.
    engine::Ref<StageThumbnailItem> self(item);
    button->onClick.Connect([self] {
        if (auto* live = self.get()) live->onClick.Invoke(live, live->stageData);
    });
    return item;
}

}  // namespace

void BuildStorySelectScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(StorySelectController::STORYSELECT_SCENE_NAME);
    auto* controller = root->AddComponent<StorySelectController>();
    StoryScreenFrame::Layout layout;
    layout.cell = kStoryCard;
    layout.columns = 2;
    layout.leftName = "Setting";
    layout.leftIcon = "icon_settings";
    layout.rightName = "Shop";
    layout.rightIcon = "icon_shop";
    StoryScreenFrame frame = StoryScreenFrame::Build(*controller, *root, layout);
    frame.title->SetText(kGameTitle);
    controller->storyGroup = frame.grid;
    // The order matters: StorySelectController::Start pairs the cards by position with the ids
    // from this same list.
    for (int id : Const::storiesAvailable) controller->storyItems.emplace_back(MakeStoryCard(*frame.grid, id));
    // Debug mode only: a small button beside the endless one that loads a resume ad.
    engine::Button* debugAd = AddSkinButton(*frame.bottomBar, "DebugOpenAd", "button_round", "AD", {110, 110});
    engine::RectTransform* debugRect = RectOf(debugAd->gameObject());
    // Pinned to the bar's left edge in both reading directions; the 110 unit button spans 25 to
    // 135 from it.
    debugRect->SetAnchorMin({0, 0.5f});
    debugRect->SetAnchorMax({0, 0.5f});
    debugRect->SetAnchoredPosition({80, 0});
    debugAd->gameObject().AddComponent<DebugSwitchActive>(DebugSwitchActive::Modes::ShowOnlyInDebugMode);
    // Matched by position: settings, shop, endless mode, then the debug ad.
    controller->SetButtons({frame.leftButton, frame.rightButton, frame.modeSelect, debugAd});
}

void BuildStageSelectScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(StageSelectController::STAGESELECT_SCENE_NAME);
    auto* controller = root->AddComponent<StageSelectController>();
    StoryScreenFrame::Layout layout;
    layout.cell = kStageCard;
    layout.columns = 2;
    layout.leftName = "Back";
    layout.leftIcon = "icon_back";
    // The back arrow has a direction, so it must be flipped when the button moves to the right
    // side in right-to-left languages.
    layout.mirrorLeftIcon = true;
    layout.rightName = "Shop";
    layout.rightIcon = "icon_shop";
    StoryScreenFrame frame = StoryScreenFrame::Build(*controller, *root, layout);
    StageSelectController::Parts parts;
    parts.storyNameText = frame.title;
    parts.stageItemGroup = frame.grid;
    // Passed as a function because the number of cards depends on the story, which the controller
    // learns only when the screen opens.
    parts.makeItem = MakeStageCard;
    parts.back = frame.leftButton;
    parts.shop = frame.rightButton;
    parts.modeSelect = frame.modeSelect;
    controller->SetParts(std::move(parts));
}

void BuildStageListThumbnailScene(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(StageListThumbnailController::STAGELISTTHUMBNAIL_SCENE_NAME);
    auto* controller = root->AddComponent<StageListThumbnailController>();
    StoryScreenFrame::Layout layout;
    layout.cell = kThumbnailCell;
    layout.columns = 4;
    layout.spacing = {12, 16};
    layout.leftName = "Back";
    layout.leftIcon = "icon_back";
    layout.rightName = "Shop";
    layout.rightIcon = "icon_shop";
    StoryScreenFrame frame = StoryScreenFrame::Build(*controller, *root, layout);
    frame.title->SetText("StageListThumbnail");
    // A content check has no way on: only the list scrolls.
    for (engine::Button* button : {frame.leftButton, frame.rightButton, frame.modeSelect})
        button->gameObject().SetActive(false);
    controller->thumbnailGroup = frame.grid;
    controller->makeItem = MakeThumbnailItem;
}

// Call this before one of these screens is loaded, since scenes are found by name.
// StorySelectController loads "StageSelect" by a literal, which must stay equal to the name
// registered here.
void RegisterStoryScenes(engine::Engine& engine) {
    engine::SceneManager& scenes = engine.scenes();
    scenes.RegisterBuilder(StorySelectController::STORYSELECT_SCENE_NAME, BuildStorySelectScene);
    scenes.RegisterBuilder(StageSelectController::STAGESELECT_SCENE_NAME, BuildStageSelectScene);
    scenes.RegisterBuilder(StageListThumbnailController::STAGELISTTHUMBNAIL_SCENE_NAME, BuildStageListThumbnailScene);
}

}  // namespace qm
