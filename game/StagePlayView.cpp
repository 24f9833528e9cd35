/*
 * Builds the playing field of a stage and prepares it for a given stage. Build creates the objects
 * under one root and hands the find rules pointers to the parts they work with. Prepare then sets
 * the rules up from the stage data, and FinishPrepare refuses a stage that cannot be played before
 * it fits camera, zoom and bounds to the picture. Play adds the win check on top. The interface is
 * laid out in 1080 x 1920 canvas units, so the code that deals with screen pixels converts with
 * the same scale the canvas uses.
 */
#include "game/StagePlayView.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "data/StageData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/StandaloneInputModule.h"
#include "game/CameraDragBound.h"
#include "game/CameraZoom.h"
#include "game/DragGuide.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/RadarPowerup.h"
#include "game/ScannerEffect.h"
#include "game/ScrollRectEnsureVisible.h"
#include "game/SpriteRectBoundPositionChecker.h"
#include "game/StagePictureSetup.h"
#include "sdk/AdPresenter.h"

namespace qm {

namespace {

// The RectTransform is added here, so callers can fetch it from the new object without a null
// check.
engine::GameObject* UiObject(engine::GameObject& parent, const char* name) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    object->AddComponent<engine::RectTransform>();
    return object;
}

// The casts matter: as integers, 1536 / 2048 would be 0. Without a device the answer is false,
// which selects scaling by width. BannerInset and KeepEdgesReachable ask the same question, so
// their scale agrees with the canvas scaler's.
bool WideScreen() {
    const engine::Device* device = engine::Device::Current();
    return device && device->height() > 0 &&
           static_cast<float>(device->width()) / static_cast<float>(device->height()) > StagePlayView::kWideAspect;
}

void BuildWantedStrip(StagePlayView& view) {
    auto* canvasObject = UiObject(*view.root, "GameCanvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    // Phones scale the interface with their width; wider screens (tablets) with their height, so
    // that it does not grow with the extra width.
    scaler->SetMatchWidthOrHeight(WideScreen() ? 1.f : 0.f);

    // The banner's slot under the strip, dark while no banner fills it.
    const float inset = StagePlayView::BannerInset();
    if (inset > 0) {
        auto* slot = UiObject(*canvasObject, "BannerSlot");
        auto* slotRect = slot->GetComponent<engine::RectTransform>();
        // Anchored to both bottom corners with the pivot on the bottom edge: a size delta of 0
        // across means the full width, and the height grows upwards from the screen's edge.
        slotRect->SetAnchorMin({0, 0});
        slotRect->SetAnchorMax({1, 0});
        slotRect->SetPivot({0.5f, 0});
        slotRect->SetSizeDelta({0, inset});
        slot->AddComponent<engine::Image>()->SetColor({0.10f, 0.08f, 0.07f, 1});
    }

    auto* strip = UiObject(*canvasObject, "WantedStrip");
    auto* stripRect = strip->GetComponent<engine::RectTransform>();
    stripRect->SetAnchorMin({0, 0});
    stripRect->SetAnchorMax({1, 0});
    stripRect->SetPivot({0.5f, 0});
    stripRect->SetSizeDelta({0, StagePlayView::kWantedStripHeight});
    // Raised by the inset, so the strip rests on top of the banner's slot, or on the screen's edge
    // when there is none.
    stripRect->SetAnchoredPosition({0, inset});
    strip->AddComponent<engine::Image>()->SetColor({0.16f, 0.12f, 0.10f, 0.82f});

    auto* viewport = UiObject(*strip, "Viewport");
    viewport->GetComponent<engine::RectTransform>()->Stretch();
    // Clips the items that are scrolled out of the strip.
    viewport->AddComponent<engine::RectMask2D>();

    auto* content = UiObject(*viewport, "Content");
    auto* contentRect = content->GetComponent<engine::RectTransform>();
    // Pinned to the left edge at full height with the pivot on the left, so the row grows to the
    // right as items are added.
    contentRect->SetAnchorMin({0, 0});
    contentRect->SetAnchorMax({0, 1});
    contentRect->SetPivot({0, 0.5f});
    auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(24);
    // The items keep their own sizes; the group only places them.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    engine::RectOffset padding;
    padding.left = 30;
    padding.right = 30;
    layout->SetPadding(padding);
    layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    // The width follows the items, which gives the scroll list its range: three items 120 wide
    // take 30 + 3 x 120 + 2 x 24 + 30 = 468.
    content->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);

    auto* scroll = strip->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport->GetComponent<engine::RectTransform>());
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    // The row stops at its ends and cannot be pulled past them.
    scroll->SetMovementType(engine::MovementType::Clamped);
    view.wantedContent = content;
    view.wantedScroll = scroll;
    // On the same object as the ScrollRect, because it centres items in the scroll list of its own
    // object.
    view.ensureVisible = strip->AddComponent<ScrollRectEnsureVisible>();
}

}  // namespace

// The banner's height in canvas units, or 0 when none can come or the screen size is unknown.
// Pixels are divided by the canvas scale: on a phone 720 wide the scale is 2/3, so a banner of 100
// pixels takes 150 units.
float StagePlayView::BannerInset() {
    const engine::Device* device = engine::Device::Current();
    // Without an ads manager no banner comes.
    if (!AdsManager::InstanceIfAlive() || !device || device->width() <= 0 || device->height() <= 0) return 0;
    const float scale = WideScreen() ? static_cast<float>(device->height()) / 1920.f
                                     : static_cast<float>(device->width()) / 1080.f;
    return sdk::AdPresenter::AnchoredBannerHeightPixels(device->width()) / scale;
}

// The parts are made before the find rules, which take pointers to them. The wanted row and its
// scroller exist only once BuildWantedStrip has run, so that call has to precede the filling of
// FindRulerParts.
StagePlayView StagePlayView::Build() {
    StagePlayView view;
    view.root = engine::GameObject::Create("StagePlay");

    auto* cameraObject = engine::GameObject::Create("GameCamera", view.root);
    cameraObject->SetTag("MainCamera");
    // Set back along z, so the picture at z = 0 lies in front of the camera.
    cameraObject->transform().SetPosition({0, 0, -10});
    view.camera = cameraObject->AddComponent<engine::Camera>();
    view.camera->SetOrthographicSize(kDefaultOrthographicSize);
    view.camera->SetBackgroundColor({0.10f, 0.08f, 0.07f, 1});
    view.drag = cameraObject->AddComponent<CameraDragBound>();
    view.drag->Camera = view.camera;
    view.zoom = cameraObject->AddComponent<CameraZoom>();
    view.zoom->Camera = view.camera;
    // The zoom starts from the same size the camera was just given, so the two agree before a
    // stage is prepared.
    view.zoom->Zoom = kDefaultOrthographicSize;
    view.zoom->ZoomClamp = true;

    auto* pictureRoot = engine::GameObject::Create("PictureRoot", view.root);
    view.picture = pictureRoot->AddComponent<StagePictureSetup>();
    // On the picture root itself, since the checker takes its own object's position as the
    // picture's centre.
    view.bound = pictureRoot->AddComponent<SpriteRectBoundPositionChecker>();
    view.dragGuide = engine::GameObject::Create("DragGuide", view.root)->AddComponent<DragGuide>();
    view.scanner = engine::GameObject::Create("Scanner", pictureRoot)->AddComponent<ScannerEffect>();
    view.radar = engine::GameObject::Create("Radar", view.root)->AddComponent<RadarPowerup>();

    BuildWantedStrip(view);
    // The strip's buttons need an event system; a screen stack brings its own.
    if (!engine::EventSystem::current()) {
        auto* events = engine::GameObject::Create("EventSystem", view.root);
        events->AddComponent<engine::EventSystem>();
        events->AddComponent<engine::StandaloneInputModule>();
    }

    view.ruler = engine::GameObject::Create("FindRules", view.root)->AddComponent<FindHiddenObjectRuler>();
    FindRulerParts parts;
    parts.pictureSetup = view.picture;
    parts.cameraZoom = view.zoom;
    parts.camera = view.camera;
    parts.wantedObjGroup = view.wantedContent;
    parts.wantedObjScrollRect = view.ensureVisible;
    parts.dragGuide = view.dragGuide;
    parts.scannerEffect = view.scanner;
    parts.radarPowerup = view.radar;
    view.ruler->SetParts(parts);
    return view;
}

// Turns the sizes of the bars from canvas units into shares of the screen and passes them to the
// bound. On a phone 1080 x 2400 the scale is 1, so a top bar of 240 units covers 0.1 of the
// height. The right column is measured against the width instead. Without a usable screen size the
// cover stays as it was.
void StagePlayView::KeepEdgesReachable() {
    const engine::Device* device = engine::Device::Current();
    if (!device || device->width() <= 0 || device->height() <= 0) return;
    const float scale = WideScreen() ? static_cast<float>(device->height()) / 1920.f
                                     : static_cast<float>(device->width()) / 1080.f;
    const float screenHeight = static_cast<float>(device->height());
    bound->SetCover(topBarHeight * scale / screenHeight, (kWantedStripHeight + BannerInset()) * scale / screenHeight,
                    rightColumnWidth * scale / static_cast<float>(device->width()));
}

void StagePlayView::FillScreenWithPicture() {
    // The widest view still lies inside the picture both ways: no bars beside or above it on
    // any screen shape. Zooming in keeps its reach.
    const engine::Rect b = picture->PictureRenderer()->bounds();
    const float aspect = camera->aspect();
    // The orthographic size is half the view's height, and the view's width is that height times
    // the aspect. A picture of 10.8 x 19.2 units at an aspect of 0.75 allows 9.6 by height but
    // 10.8 / 1.5 = 7.2 by width, so 7.2 wins.
    const float fit = std::min(b.height / 2, aspect > 0 ? b.width / (2 * aspect) : b.height / 2);
    // The limit is only ever lowered: a picture that already covers the widest view, or one
    // without a size, leaves both limits alone.
    if (fit <= 0 || fit >= zoom->ZoomMax) return;
    zoom->ZoomMax = fit;
    // The near limit goes down along with the far one where needed. With a fit of 7.2 and a
    // maximum zoom of 3 it becomes 2.4, unless it was smaller already.
    zoom->ZoomMin = std::min(zoom->ZoomMin, fit / ruler->picData().GetMaxZoom());
}

// When the rules cannot be set up, FinishPrepare is skipped and the stage counts as refused.
bool StagePlayView::Prepare(const StageData& stage) { return ruler->Setup(stage) && FinishPrepare(stage); }

bool StagePlayView::Prepare(const StageData& stage, const PictureData& picData) {
    ruler->Setup(stage, picData);
    return FinishPrepare(stage);
}

// Shared end of both Prepare overloads. Both checks come before the camera is touched, so a
// refused stage leaves the bounds and zoom limits unchanged.
bool StagePlayView::FinishPrepare(const StageData& stage) {
    if (!picture->LoadedPictureSprite()) {
        engine::Log::Error("Stage {} cannot be played: its picture {} is missing from the story's atlas",
                           stage.GetLogKey(), stage.picture_name);
        return false;
    }
    // Without picture data the loader hands out a blank record for the level editor; played,
    // it would count as won with nothing found.
    if (ruler->picData().hiddenObjects.empty()) {
        engine::Log::Error("Stage {} cannot be played: its picture data is missing or lists no objects",
                           stage.GetLogKey());
        return false;
    }
    // Attach measures the picture and its position, so it needs the sprite in place. The zoom
    // limits and the cover follow, and SetZoom comes last because it starts from the final
    // ZoomMax.
    bound->Attach(*picture->PictureRenderer(), *camera, drag, zoom);
    FillScreenWithPicture();
    KeepEdgesReachable();
    // Start fully zoomed out, inside the picture.
    zoom->SetZoom(zoom->ZoomMax);
    return true;
}

// The win check runs only after Prepare has accepted the stage, so a picture without objects is
// turned away before it could count as won.
bool StagePlayView::Play(const StageData& stage) {
    if (!Prepare(stage)) return false;
    ruler->CheckWinCondition();
    return true;
}

}  // namespace qm
