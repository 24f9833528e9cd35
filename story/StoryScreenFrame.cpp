/*
 * Lays out the frame that the list screens fill with their own title, cards and button handlers.
 * Build works from back to front: canvas, theme backdrop, safe area, then the top bar, the
 * scrolling grid and the bottom bar inside it. The bar heights and the banner's room are shared
 * constants, so the list's edges and the bars stay in step. The reading direction is read once per
 * build and decides the button sides and the corner where the grid starts.
 */
#include "story/StoryScreenFrame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/Controller.h"
#include "framework/samples/SampleUi.h"
#include "story/SafeAreaPanel.h"
#include "story/StorySkin.h"
#include "story/ThemeBackdrop.h"

namespace qm {

namespace {

using namespace story_skin;

// Also the list's top margin, so a taller bar shortens the list by itself.
constexpr float kTopBarHeight = 210;
constexpr float kRoundButton = 150;
constexpr engine::Vec2 kRibbon{640, 166};
// Room kept free at the bottom for the banner ad, and the strip of the endless-mode button.
constexpr float kBannerRoom = 150;
constexpr float kBottomBarHeight = 190;
constexpr engine::Vec2 kModeButton{560, 150};
// The endless run's own name, the same in every language.
constexpr const char* kEndlessModeName = "Ror'u Rozi";

engine::RectTransform* RectOf(engine::GameObject& object) { return object.GetComponent<engine::RectTransform>(); }

// A bar across the top (edge 1) or the bottom (edge 0) of its parent.
engine::GameObject* AddBar(engine::GameObject& parent, const std::string& name, float edge, float height,
                           float inset) {
    // The width of 0 is added to the span of the anchors, which run from the left edge to the
    // right, so the bar is as wide as its parent.
    engine::GameObject* bar = MakeUiObject(parent, name, {0, height});
    engine::RectTransform* rect = RectOf(*bar);
    rect->SetAnchorMin({0, edge});
    rect->SetAnchorMax({1, edge});
    // With the pivot on the same edge as the anchors, the height grows inward and the inset moves
    // the whole bar away from that edge.
    rect->SetPivot({0.5f, edge});
    rect->SetAnchoredPosition({0, edge > 0.5f ? -inset : inset});
    return bar;
}

// Keeps the child at `x` from the left (side 0) or the right (side 1) edge of a bar.
void PinToSide(engine::GameObject& child, float side, float x) {
    engine::RectTransform* rect = RectOf(child);
    rect->SetAnchorMin({side, 0.5f});
    rect->SetAnchorMax({side, 0.5f});
    // The sign turns with the side, so a positive x points inward from either edge: 100 stays 100
    // on the left and becomes -100 on the right.
    rect->SetAnchoredPosition({side < 0.5f ? x : -x, 0});
}

engine::GameObject* AddScrollGrid(engine::GameObject& safe, const StoryScreenFrame::Layout& layout, bool rtl) {
    engine::Image* viewport = samples::AddStretchedPanel(safe, "List", engine::Color::Clear());
    // Catches drags between the cards.
    viewport->SetRaycastTarget(true);
    engine::RectTransform* view = RectOf(viewport->gameObject());
    // The bottom margin is 150 + 190 = 340, the top of the bottom bar; the top margin is the top
    // bar's 210.
    view->SetOffsetMin({10, kBannerRoom + kBottomBarHeight});
    view->SetOffsetMax({-10, -kTopBarHeight});
    viewport->gameObject().AddComponent<engine::RectMask2D>();

    // Columns plus the gaps between them: two stage cards take 420 * 2 + 26 = 866 units.
    const float width = layout.cell.x * static_cast<float>(layout.columns) +
                        layout.spacing.x * static_cast<float>(layout.columns - 1);
    engine::GameObject* grid = MakeUiObject(viewport->gameObject(), "Cards", {width, 0});
    engine::RectTransform* content = RectOf(*grid);
    // Hung from the top centre, so the grid grows downward as rows are added and the first row
    // keeps its place.
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    content->SetPivot({0.5f, 1});
    auto* cells = grid->AddComponent<engine::GridLayoutGroup>();
    cells->SetCellSize(layout.cell);
    cells->SetSpacing(layout.spacing);
    cells->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    cells->SetConstraintCount(layout.columns);
    // Mirrors the order within a row: the first card stands at the right in right-to-left
    // languages.
    cells->SetStartCorner(rtl ? engine::GridLayoutGroup::Corner::UpperRight
                              : engine::GridLayoutGroup::Corner::UpperLeft);
    cells->SetChildAlignment(engine::TextAnchor::UpperCenter);
    cells->SetPadding({0, 0, 24, 40});
    // The height starts at 0 and follows the cards, which gives the scroll its range even for
    // cards added after the build.
    grid->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);

    auto* scroll = viewport->gameObject().AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::MovementType::Elastic);
    return grid;
}

}  // namespace

StoryScreenFrame StoryScreenFrame::Build(Controller& controller, engine::GameObject& root, const Layout& layout) {
    StoryScreenFrame frame;
    controller.FullScreen = true;
    frame.canvas = samples::AddScreenCanvas(root);
    controller.SetCanvas(frame.canvas);
    engine::GameObject& canvas = frame.canvas->gameObject();
    // Added to the canvas before the safe area, so the scenery lies behind everything and reaches
    // the screen's edges.
    AddThemeBackdrop(canvas);

    engine::GameObject* safe = MakeUiObject(canvas, "SafeArea");
    RectOf(*safe)->Stretch();
    safe->AddComponent<SafeAreaPanel>();
    const bool rtl = RightToLeftLanguage();

    engine::GameObject* top = AddBar(*safe, "TopBar", 1, kTopBarHeight, 0);
    AddSkinImage(*top, "Ribbon", "panel_header", engine::Color{0.75f, 0.2f, 0.2f, 1}, kRibbon, {0, 6});
    frame.title = AddText(*top, "Title", "", 56, kLabelInk, {kRibbon.x - 150, kRibbon.y * 0.55f}, {0, 14});
    frame.title->SetBold(true);
    // The sides swap for right-to-left languages, so leftButton then stands on the right.
    const float left = rtl ? 1.f : 0.f, right = 1.f - left;
    frame.leftButton = AddIconButton(*top, layout.leftName, layout.leftIcon, {kRoundButton, kRoundButton});
    PinToSide(frame.leftButton->gameObject(), left, 100);
    // The icon is taken to be the button's first child; a scale of -1 in x flips it.
    if (layout.mirrorLeftIcon && rtl)
        if (engine::GameObject* icon = frame.leftButton->gameObject().children().front().get())
            icon->transform().SetLocalScale({-1, 1, 1});
    frame.rightButton = AddIconButton(*top, layout.rightName, layout.rightIcon, {kRoundButton, kRoundButton});
    PinToSide(frame.rightButton->gameObject(), right, 100);

    frame.grid = AddScrollGrid(*safe, layout, rtl);

    // Raised by the banner's room, the bar covers 150 to 340, right up to the list's lower edge.
    engine::GameObject* bottom = AddBar(*safe, "BottomBar", 0, kBottomBarHeight, kBannerRoom);
    frame.modeSelect = AddSkinButton(*bottom, "ModeSelect", "button_secondary", kEndlessModeName, kModeButton);
    frame.bottomBar = bottom;
    return frame;
}

}  // namespace qm
