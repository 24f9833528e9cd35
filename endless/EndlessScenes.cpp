/*
 * Builds the widget trees of the two endless screens in code and registers them as scene builders.
 * Both builders measure the device through Frame, take their colours from the current theme,
 * create a root with its controller and a canvas, and hand the finished widgets over in a Parts
 * struct. Two kinds of unit run side by side: the field and camera use world units of 100 screen
 * pixels, the interface uses canvas units scaled by ScreenFrame. The game screen has to keep them
 * lined up, so that the field ends where the band begins.
 */
#include "endless/EndlessScenes.h"

#include <algorithm>
#include <string>

#include "data/StageResLoader.h"
#include "endless/EndLessResultStage.h"
#include "endless/EndlessController.h"
#include "endless/EndlessRenderObjectPicker.h"
#include "endless/EndlessSkin.h"
#include "endless/EndlessTimeCount.h"
#include "endless/EndlessWantedObjectDisplay.h"
#include "endless/MiniGameController.h"
#include "endless/ModeSelectController.h"
#include "endless/PickerTemplate.h"
#include "endless/TextEffectDisplay.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/AdPresenter.h"
#include "framework/Manager.h"
#include "framework/samples/SampleUi.h"
#include "menus/PopupSkin.h"
#include "services/LocalizationTool/LocalizationController.h"

namespace qm {

namespace {

using namespace popup_skin;

// Device pixels per world unit, not canvas units: the camera's size and the field's position and
// size must all divide by it, or the field drifts away from the interface.
constexpr float kPixelsPerUnit = 100;
constexpr engine::Vec2 kReference{1080, 1920};
constexpr float kHudHeight = 440;  // canvas units, at the top of the safe area
constexpr float kSlot = 230;
// Distance between slot centres; with slots 230 wide it leaves a gap of 30.
constexpr float kSlotStep = 260;

std::string Localize(const std::string& key) { return localization::LocalizationController::Localize(key); }

// The screen in canvas units and the safe area inside it, centred on the screen.
struct ScreenFrame {
    // Device pixels per canvas unit. Frame keeps it above zero because it is used as a divisor.
    float scale = 1;
    engine::Rect safePixels;
    float width = 0, height = 0;  // pixels
    // Takes pixels counted from the lower-left corner. On a 1080 x 1920 screen at scale 1 the
    // middle of the top edge, (540, 1920), becomes (0, 960).
    engine::Vec2 CanvasPoint(float px, float py) const { return {(px - width / 2) / scale, (py - height / 2) / scale}; }
    float safeTop() const { return safePixels.y + safePixels.height; }
};

ScreenFrame Frame() {
    engine::Device& device = engine::Engine::Current().device();
    ScreenFrame f;
    f.width = static_cast<float>(device.width());
    f.height = static_cast<float>(device.height());
    f.safePixels = device.safeArea();
    f.scale = engine::CanvasScaler::ComputeScaleFactor({f.width, f.height}, kReference, 0.5f);
    if (f.scale <= 0) f.scale = 1;
    return f;
}

// Keeps the strip's slots centred however many there are.
void CentreSlots(engine::GameObject& group) {
    std::vector<engine::RectTransform*> slots;
    for (auto& child : group.children())
        if (auto* rect = child->GetComponent<engine::RectTransform>()) slots.push_back(rect);
    // Half the total span to the left of the middle: three slots start at -260 and stand at -260,
    // 0 and 260, a single one stands at 0. For an empty group the value goes unused.
    const float first = -(static_cast<float>(slots.size()) - 1) * kSlotStep / 2;
    for (size_t i = 0; i < slots.size(); ++i) slots[i]->SetAnchoredPosition({first + kSlotStep * static_cast<float>(i), 0});
}

EndlessWantedObjectDisplay* MakeWanted(engine::GameObject& group, int index, const EndlessSkin& skin) {
    engine::Image* frame = AddBlock(group, "Wanted_" + std::to_string(index), skin.frame, {kSlot, kSlot});
    AddBlock(frame->gameObject(), "Inner", skin.hud.WithAlpha(0.12f), {kSlot - 16, kSlot - 16});
    engine::Image* item = AddBlock(frame->gameObject(), "Item", engine::Color::White(), {kSlot - 40, kSlot - 40});
    auto* wanted = frame->gameObject().AddComponent<EndlessWantedObjectDisplay>();
    wanted->SetParts({item, frame, nullptr});
    // Runs after the new slot has joined the group, so the slots already there move over to make
    // room for it.
    CentreSlots(group);
    return wanted;
}

TextEffectDisplay* MakeTextEffect(engine::GameObject& layer) {
    engine::Text* text = AddLabel(layer, "TextEffect", "", 64, engine::Color::White(), {420, 100});
    text->SetBold(true);
    auto* effect = text->gameObject().AddComponent<TextEffectDisplay>();
    effect->text = text;
    return effect;
}

engine::Button* HudButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                          engine::Color color, engine::Vec2 size, engine::Vec2 at) {
    engine::Button* button = AddButton(parent, name, label, color, size, at);
    if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) text->SetFontSize(44);
    return button;
}

EndLessResultStage* BuildResultPanel(engine::GameObject& canvas, const EndlessSkin& skin, EndlessController* run) {
    engine::Image* shade = AddBlock(canvas, "ResultStage", engine::Color::Black().WithAlpha(0.55f), {4000, 4000});
    // Lets the shade take the taps, so they do not fall through to the band or the field while the
    // panel is up.
    shade->SetRaycastTarget(true);
    auto* group = shade->gameObject().AddComponent<engine::CanvasGroup>();
    Card card = AddCard(shade->gameObject(), skin.card, {860, 900}, Localize("Time's up"));
    engine::GameObject& b = *card.body;
    AddLabel(b, "ScoreLabel", Localize("Score"), 48, skin.card.bodyInk, {700, 70}, {0, 260});
    engine::Text* score = AddLabel(b, "Score", "0", 140, skin.card.header, {700, 170}, {0, 150});
    score->SetBold(true);
    engine::Text* best = AddLabel(b, "HighScore", "", 46, skin.card.bodyInk, {760, 70}, {0, 30});
    EndLessResultStage::Parts parts;
    parts.panel = &shade->gameObject();
    parts.canvasGroup = group;
    parts.textScore = score;
    parts.textHighScore = best;
    parts.revive = AddButton(b, "Revive", Localize("Revive +30s"), kYes, {620, 130}, {0, -110});
    // Replay and Home share a row: each is 300 wide and 165 off the middle, which leaves 30
    // between them.
    parts.playAgain = AddButton(b, "Replay", Localize("Replay"), skin.accent, {300, 120}, {-165, -270});
    parts.home = AddButton(b, "Home", Localize("Home"), skin.card.header, {300, 120}, {165, -270});
    parts.controller = run;
    auto* result = shade->gameObject().AddComponent<EndLessResultStage>();
    result->SetParts(parts);
    return result;
}

void BuildMiniGameScene(engine::Scene& /*scene*/) {
    const ScreenFrame f = Frame();
    const EndlessSkin skin = EndlessSkin::ForCurrentTheme();
    auto* root = engine::GameObject::Create(MiniGameController::MINIGAME_SCENE_NAME);
    auto* shell = root->AddComponent<MiniGameController>();

    auto* camera = engine::GameObject::Create("Camera", root)->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height, so a screen 1920 pixels high gets 9.6 and
    // shows 19.2 units.
    camera->SetOrthographicSize(f.height / 2 / kPixelsPerUnit);
    camera->SetBackgroundColor(skin.background);

    // The field takes the safe area below the band and above the banner the run asks for (a
    // picker under the banner could not be tapped); cell (0, 0) is its bottom-left corner.
    const float hudPixels = kHudHeight * f.scale;
    // Only the part of the banner that rises above the lower edge of the safe area costs the field
    // any room. A banner of 150 pixels over a bottom inset of 60 takes 90; with an inset of 200 it
    // takes nothing.
    const float bannerPixels =
        std::max(0.f, sdk::AdPresenter::AnchoredBannerHeightPixels(static_cast<int>(f.width)) - f.safePixels.y);
    auto* runObject = engine::GameObject::Create("EndlessRun", root);
    auto* group = engine::GameObject::Create("ObjectPickerGroup", runObject);
    // World coordinates start at the middle of the screen, hence the half width and height taken
    // off. For 1080 x 1920, a safe area starting at (0, 60) and 90 banner pixels, the corner lies
    // at (-5.4, -8.1).
    group->transform().SetLocalPosition({(f.safePixels.x - f.width / 2) / kPixelsPerUnit,
                                         (f.safePixels.y + bannerPixels - f.height / 2) / kPixelsPerUnit, 0});
    auto* field = runObject->AddComponent<EndlessRenderObjectPicker>();
    // With a safe height of 1800, a band of 440 pixels and 90 for the banner, 1270 pixels or 12.7
    // units remain. Starting at pixel 150 the field then ends at 1420, which is the band's lower
    // edge (1860 - 440). The lower bound of 0 keeps a very short screen from giving a negative
    // height.
    field->bgSize = {f.safePixels.width / kPixelsPerUnit,
                     std::max(0.f, f.safePixels.height - hudPixels - bannerPixels) / kPixelsPerUnit};
    field->objectPickerGroup = group;

    engine::Canvas* canvas = samples::AddScreenCanvas(*root);
    shell->SetCanvas(canvas);
    engine::GameObject& c = canvas->gameObject();

    // The band: the way back, the clock, the score, and the strip of wanted objects.
    const float safeWidth = f.safePixels.width / f.scale;
    // The band hangs from the top of the safe area, so its centre lies half its height below that
    // edge. The height is taken in pixels here because CanvasPoint does the scaling.
    const engine::Vec2 bandCentre = f.CanvasPoint(f.safePixels.x + f.safePixels.width / 2, f.safeTop() - hudPixels / 2);
    engine::Image* band = AddBlock(c, "Hud", skin.hud, {safeWidth, kHudHeight}, bandCentre);
    // Makes the whole band, not just its buttons, take taps.
    band->SetRaycastTarget(true);
    engine::GameObject& hud = band->gameObject();
    AddBlock(hud, "HudEdge", skin.hud.WithAlpha(0.6f), {safeWidth, 10}, {0, -kHudHeight / 2 - 5});
    // Edges measured from the band's centre; the right edge is -left. A button 180 x 90 placed 110
    // in and 65 down keeps 20 units clear of both edges.
    const float left = -safeWidth / 2, top = kHudHeight / 2;
    engine::Button* back = HudButton(hud, "Back", Localize("Back"), skin.accent, {180, 90}, {left + 110, top - 65});
    engine::Button* shop = HudButton(hud, "Shop", Localize("Shop"), skin.accent, {180, 90}, {-left - 110, top - 65});
    // Has the same place and size as the clock, which is why it is moved behind it further down.
    engine::Image* notice = AddBlock(hud, "AlmostTimeout", skin.warning, {300, 96}, {0, top - 65});
    engine::Text* clock = AddLabel(hud, "Clock", "", 60, skin.hudInk, {300, 96}, {0, top - 65});
    clock->SetBold(true);
    engine::Text* scoreText = AddLabel(hud, "ScoreText", "", 40, skin.hudInk, {560, 60}, {0, top - 140});
    engine::GameObject* strip = engine::GameObject::Create("WantedObjectGroup", &hud);
    strip->SetLayer(hud.layer());
    // Sets the slots 15 units above the band's lower edge: -220 + 115 + 15 puts their centres at
    // -90 and their lower edges at -205.
    strip->AddComponent<engine::RectTransform>()->SetAnchoredPosition({0, -top + kSlot / 2 + 15});

    // Floating texts over the field, under the panels.
    engine::Image* effects = AddBlock(c, "TextEffects", engine::Color::Clear(), {10, 10});

    engine::Image* countdown = AddBlock(c, "CountdownPanel", engine::Color::Black().WithAlpha(0.45f), {4000, 4000});
    // While the countdown is shown, its shade keeps taps from the band and the field beneath.
    countdown->SetRaycastTarget(true);
    engine::Image* bubble = AddBlock(countdown->gameObject(), "Bubble", skin.card.header, {460, 460});
    engine::Text* countdownText = AddLabel(countdown->gameObject(), "Count", "", 200, engine::Color::White(), {900, 400});
    countdownText->SetBold(true);
    bubble->gameObject().SetAsFirstSibling();
    // Hiding the parent hides the bubble and the number with it, so the screen opens without a
    // countdown.
    countdown->gameObject().SetActive(false);

    auto* timeCount = runObject->AddComponent<EndlessTimeCount>();
    timeCount->SetParts({clock, notice, countdownText});
    // Siblings are drawn in order, so as the first child the warning colour lies behind the
    // clock's digits instead of over them.
    notice->gameObject().SetAsFirstSibling();

    // The run and the result panel need each other: the component is added first so the panel can
    // point to it, and the panel goes into the run's parts afterwards.
    auto* run = runObject->AddComponent<EndlessController>();
    EndLessResultStage* result = BuildResultPanel(c, skin, run);
    EndlessController::Parts parts;
    parts.wantedObjectGroup = strip;
    // The skin is captured by value, as the run may call this after the builder's local variables
    // are gone.
    parts.makeWanted = [skin](engine::GameObject& g, int index) { return MakeWanted(g, index, skin); };
    parts.resultStage = result;
    parts.textScore = scoreText;
    parts.renderObject = field;
    parts.back = back;
    parts.shop = shop;
    parts.canvas = canvas;
    parts.camera = camera;
    parts.timeCount = timeCount;
    parts.textEffectLayer = &effects->gameObject();
    parts.makeTextEffect = MakeTextEffect;
    // The run receives its parts before the shell learns of it, so the shell is not handed a
    // half-wired run.
    run->SetParts(std::move(parts));
    shell->SetRun(run);
}

// Pins an object to its parent's lower-left corner. With anchors and pivot all at (0, 0), the
// position is the offset between the two lower-left corners and the size delta is the plain size.
// An existing RectTransform is reused.
engine::RectTransform* CornerRect(engine::GameObject& object, engine::Rect r) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({r.x, r.y});
    rect->SetSizeDelta({r.width, r.height});
    return rect;
}

void BuildPage(engine::GameObject& content, int index, engine::Vec2 size, const EndlessSkin& skin,
               const std::string& title, const std::string& caption) {
    auto* page = engine::GameObject::Create("Page_" + std::to_string(index), &content);
    page->SetLayer(content.layer());
    // Pages stand side by side: at a width of 1000, page 1 starts at x = 1000, just outside the
    // view.
    CornerRect(*page, {size.x * static_cast<float>(index), 0, size.x, size.y});
    Card card = AddCard(*page, skin.card, {size.x - 80, size.y - 40}, title);
    engine::GameObject& b = *card.body;
    // A few pictures of the field on tiles, as a taste of the mode.
    // The tiles fit between the card's header and the caption, on short pages scaled down.
    const float bodyHeight = size.y - 40;
    auto* tiles = engine::GameObject::Create("Tiles", &b);
    tiles->SetLayer(b.layer());
    tiles->AddComponent<engine::RectTransform>()->SetAnchoredPosition({0, 20});
    // The 420 units are held back for the header and caption, and 660 is three tile steps of 220.
    // A page 1200 high has 740 left and stays at full size; one of 600, the lowest the caller
    // passes, has 140 left and shrinks to about 0.21.
    const float fit = std::min(1.f, (bodyHeight - 420) / 660);
    tiles->transform().SetLocalScale({fit, fit, 1});
    // The default stage data decides which atlas the sample pictures come from, for both pages.
    const EndlessStageData stage;
    const auto atlas = StageResLoader::LoadMiniGameAtlas(stage.Name(), ToString(stage.Mode()), stage.AssetGroup());
    for (int i = 0; i < 9; ++i) {
        // Fills three rows from the top left: i = 0 lands at (-220, 220), i = 5 at (220, 0). The
        // integer division by 3 gives the row and must happen before the cast.
        const engine::Vec2 at{(static_cast<float>(i % 3) - 1) * 220, 220 - static_cast<float>(i / 3) * 220};
        // With three tiles in a row, the parity of i alternates both across and down and gives a
        // chequered pattern; adding index swaps the colours on the second page.
        const engine::Color tile = (i + index) % 2 ? skin.accent.WithAlpha(0.35f) : skin.card.header.WithAlpha(0.25f);
        engine::Image* back = AddBlock(*tiles, "Tile_" + std::to_string(i), index == 0 ? tile : tile.WithAlpha(0.12f),
                                       {190, 190}, at);
        // Spreads the samples over the atlas and gives the pages different ones: page 0 takes
        // numbers 0, 7, up to 56, page 1 takes 3, 10, up to 59. When the atlas or a number is
        // missing, the tile stays plain.
        const std::string name = stage.AssetGroup() + "_" + std::to_string(i * 7 + index * 3);
        if (!atlas || !atlas->Contains(name)) continue;
        engine::Image* picture = AddBlock(back->gameObject(), "Picture", engine::Color::White(), {160, 160});
        picture->SetSprite(atlas->GetSprite(name));
        picture->SetPreserveAspect(true);
        // The mode still to come shows its pictures faded.
        if (index != 0) picture->SetColor(engine::Color::White().WithAlpha(0.3f));
    }
    AddLabel(b, "Caption", caption, 46, skin.card.bodyInk, {size.x - 200, 160}, {0, -bodyHeight / 2 + 130});
}

void BuildModeSelectScene(engine::Scene& /*scene*/) {
    const ScreenFrame f = Frame();
    const EndlessSkin skin = EndlessSkin::ForCurrentTheme();
    auto* root = engine::GameObject::Create(ModeSelectController::MODESELECT_SCENE_NAME);
    auto* controller = root->AddComponent<ModeSelectController>();
    engine::Canvas* canvas = samples::AddScreenCanvas(*root);
    controller->SetCanvas(canvas);
    engine::GameObject& c = canvas->gameObject();
    AddBlock(c, "Background", skin.background, {4000, 4000});

    const float safeWidth = f.safePixels.width / f.scale;
    const float safeHeight = f.safePixels.height / f.scale;
    const engine::Vec2 centre = f.CanvasPoint(f.safePixels.x + f.safePixels.width / 2, f.safePixels.y + f.safePixels.height / 2);
    engine::Image* frame = AddBlock(c, "SafeArea", engine::Color::Clear(), {safeWidth, safeHeight}, centre);
    engine::GameObject& s = frame->gameObject();
    const float top = safeHeight / 2;

    engine::Image* header = AddBlock(s, "Header", skin.hud, {safeWidth, 200}, {0, top - 100});
    // The label gives up 280 units on each side, just what the leaderboard button needs: its
    // centre is 150 from the edge and half its width is 130.
    engine::Text* modeName = AddLabel(header->gameObject(), "ModeName", "", 64, skin.hudInk, {safeWidth - 560, 150});
    modeName->SetBold(true);
    modeName->SetWrap(false);
    // With wrapping off, a long mode name is shrunk to stay on one line, down to size 30.
    modeName->SetBestFit(true, 30);
    engine::Button* back = HudButton(header->gameObject(), "Back", Localize("Back"), skin.accent, {180, 90},
                                     {-safeWidth / 2 + 110, 0});
    engine::Button* leaderboard = HudButton(header->gameObject(), "Leaderboard", Localize("Leaderboard"),
                                            skin.accent, {260, 90}, {safeWidth / 2 - 150, 0});

    // The carousel: one page per mode, between the header and the start button.
    const float pageWidth = std::min(safeWidth, 1000.f);
    // Follows the safe height but stays between 600 and 1200: 1800 gives 1180, 1000 gives 600.
    // BuildPage depends on the lower bound, since its tile scale would turn negative on much
    // shorter pages.
    const float pageHeight = std::max(600.f, std::min(1200.f, safeHeight - 620));
    engine::Image* view = AddBlock(s, "Carousel", engine::Color::Clear(), {pageWidth, pageHeight}, {0, 40});
    // The block is transparent but still has to receive the drags that turn the pages.
    view->SetRaycastTarget(true);
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* pages = view->gameObject().AddComponent<engine::PagedScrollView>();
    auto* content = engine::GameObject::Create("Content", &view->gameObject());
    content->SetLayer(view->gameObject().layer());
    // The factor 2 is the number of pages built below; adding a page means widening the content as
    // well.
    pages->SetContent(CornerRect(*content, {0, 0, pageWidth * 2, pageHeight}));
    BuildPage(*content, 0, {pageWidth, pageHeight}, skin, Localize("Christmas mode"), Localize("Find the wanted object, fast!"));
    BuildPage(*content, 1, {pageWidth, pageHeight}, skin, Localize("Normal mode"), Localize("Coming soon"));

    // Keeps the arrows on screen on narrow devices and beside the page on wide ones. A safe width
    // of 1080 gives 480, so a 100 wide arrow ends 10 units before the edge; a width of 1400 gives
    // 510, level with the sides of the 1000 wide page.
    const float arrowX = std::min(safeWidth / 2 - 60, pageWidth / 2 + 10);
    engine::Button* prev = AddButton(s, "PrevPage", "<", skin.card.header, {100, 160}, {-arrowX, 40});
    engine::Button* next = AddButton(s, "NextPage", ">", skin.card.header, {100, 160}, {arrowX, 40});
    engine::Button* start = AddButton(s, "Endless", "", kYes, {620, 150}, {0, -top + 180});
    engine::Text* caption = start->gameObject().GetComponentInChildren<engine::Text>(true);
    if (caption) caption->SetFontSize(56);

    ModeSelectController::Parts parts;
    parts.modeName = modeName;
    parts.img_nextPage = next->gameObject().GetComponent<engine::Image>();
    parts.img_prevPage = prev->gameObject().GetComponent<engine::Image>();
    parts.scrollSnap = pages;
    parts.textGotoMode = caption;
    parts.letFind = start;
    parts.leaderboard = leaderboard;
    parts.nextPage = next;
    parts.prevPage = prev;
    controller->SetParts(parts);
    // Checked in the handler, so a press after the controller is gone does nothing.
    engine::Ref<ModeSelectController> self(controller);
    back->onClick.Connect([self] {
        if (self) self->OnKeyBack();
    });
}

}  // namespace

void RegisterEndlessScenes(engine::Engine& engine, OpenScreenDirectly openDirect) {
    // The field creates its pickers from this template by name, so it has to be registered before
    // a game scene is built.
    RegisterPickerTemplate(engine.templates());
    // Wraps a builder so that it can give way to openDirect. The inner function copies the
    // callback and the name, because the scene list keeps it after this call has returned.
    auto screen = [openDirect](std::string name, void (*build)(engine::Scene&)) {
        return [openDirect, name = std::move(name), build](engine::Scene& scene) {
            // With no Manager object the scene was opened on its own, and the callback gets the
            // screen's name instead of the scene being built here. With a manager present, or
            // without a callback, the normal builder runs.
            if (openDirect && !Manager::Object()) openDirect(name);
            else build(scene);
        };
    };
    engine.scenes().RegisterBuilder(MiniGameController::MINIGAME_SCENE_NAME,
                                    screen(MiniGameController::MINIGAME_SCENE_NAME, BuildMiniGameScene));
    engine.scenes().RegisterBuilder(ModeSelectController::MODESELECT_SCENE_NAME,
                                    screen(ModeSelectController::MODESELECT_SCENE_NAME, BuildModeSelectScene));
}

}  // namespace qm
