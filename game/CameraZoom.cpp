/*
 * Changes the orthographic size of a camera while holding one screen point over the same world
 * point. LateUpdate turns the finger gesture into a ratio, announces it and passes the new size to
 * ZoomAbout, which clamps, resizes, shifts and bounds the camera. SetZoom is the same step about
 * the screen centre. Code elsewhere may also just assign Zoom, and the next LateUpdate brings the
 * camera to it.
 */
#include "game/CameraZoom.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "game/CameraScreenResolution.h"

namespace qm {

engine::Camera* CameraZoom::TargetCamera() const { return Camera ? Camera : engine::Camera::main(); }

void CameraZoom::SetScreenResolution(CameraScreenResolution* adapter) {
    // Dropping the old connection first keeps a former adapter from still changing the zoom;
    // passing null only disconnects.
    resolutionChanged_.Disconnect();
    if (!adapter) return;
    resolutionChanged_ = adapter->onChangeOrthographicSize.Connect([this](float size) {
        Zoom = size;
        ZoomMax = size;
    });
}

void CameraZoom::SetZoom(float zoom) {
    auto* camera = TargetCamera();
    if (!camera) return;
    ZoomAbout(zoom, {camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f});
}

void CameraZoom::ZoomAbout(float zoom, engine::Vec2 focusScreen) {
    auto* camera = TargetCamera();
    if (!camera) return;
    Zoom = ZoomClamp ? std::clamp(zoom, ZoomMin, ZoomMax) : zoom;
    // The focus is measured before and after resizing and the camera moves by the difference: a
    // point that went from x 3 to x 2 moves the camera by 1.
    const engine::Vec3 before = camera->ScreenToWorldPoint({focusScreen.x, focusScreen.y, 0});
    camera->SetOrthographicSize(Zoom);
    const engine::Vec3 after = camera->ScreenToWorldPoint({focusScreen.x, focusScreen.y, 0});
    engine::Transform& t = camera->transform();
    engine::Vec3 pos = t.position();
    pos.x += before.x - after.x;
    pos.y += before.y - after.y;
    // The bound is applied last, so near an edge it takes priority over keeping the focus in
    // place.
    t.SetPosition(boundPosition ? boundPosition(pos) : pos);
}

void CameraZoom::LateUpdate() {
    auto* camera = TargetCamera();
    auto* gestures = engine::Gestures::Current();
    if (!camera || !gestures) return;
    auto fingers = gestures->GetFingers(IgnoreGuiFingers);
    // This runs before the count below, so a finger over the interface does not help to make up
    // RequiredFingerCount.
    if (IgnoreGuiFingers) std::erase_if(fingers, [](const engine::Finger* f) { return f->isOverGui; });
    float ratio = 1;
    if (RequiredFingerCount <= 0 || static_cast<int>(fingers.size()) == RequiredFingerCount) {
        const float pinch = gestures->GetPinchScale(fingers);
        // Spreading the fingers gives a pinch scale above 1 and brings the camera closer.
        if (pinch > 0) ratio = 1 / pinch;
    }
    // Sent before clamping, so listeners may receive a size outside ZoomMin and ZoomMax. A pinch
    // of 1.25 gives ratio 0.8, and Zoom 50 is announced as 40.
    onZoomRatioChange(Zoom * ratio, ratio);
    if (ratio != 1) {
        ZoomAbout(Zoom * ratio, gestures->GetScreenCenter(fingers));
    } else {
        if (ZoomClamp) Zoom = std::clamp(Zoom, ZoomMin, ZoomMax);
        // A size set from outside (a hint zooming out) still keeps the view in bounds.
        if (camera->orthographicSize() != Zoom) SetZoom(Zoom);
    }
}

}  // namespace qm
