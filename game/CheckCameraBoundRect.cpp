/*
 * Supplies two position checks for dragging, one that corrects the position and one that refuses
 * it. The first clamps a camera's x to a strip and always accepts, while the second leaves the
 * position alone and answers whether a background still covers the view.
 */
#include "game/CheckCameraBoundRect.h"

#include <algorithm>

#include "game/CameraDragBound.h"
#include "game/CameraResolutionAdaptDevices.h"

namespace qm {

void CheckCameraBoundRect::Attach(CameraResolutionAdaptDevices& screen, float groupLeftX, CameraDragBound* drag) {
    screen_ = &screen;
    // This uses the screen's stored width, so its Adapt must have run before.
    screen.SetLeftView(groupLeftX);
    left_ = groupLeftX;
    right_ = left_ + widthRect;
    if (drag)
        drag->onCheckValidPos = [this](engine::Vec3 proposed, engine::Vec3& allowed) {
            // The callback holds a plain pointer to this component, which must outlive the drag's
            // use of it.
            return IsValid(proposed, allowed);
        };
}

bool CheckCameraBoundRect::IsValid(engine::Vec3 proposed, engine::Vec3& allowed) const {
    // The limits apply to the camera's centre: for a strip from 0 to 30 and a 10.8 wide view, x
    // stays within 5.4 and 24.6.
    const float half = screen_ ? screen_->WidthScreen() / 2 : 0;
    allowed = proposed;
    // A strip narrower than the screen pins the camera to its left end.
    allowed.x = std::max(left_ + half, std::min(proposed.x, right_ - half));
    return true;
}

void CheckSpriteDragBoundCanvas::Setup(float validLeft, float validRight, float backgroundWidth) {
    validLeft_ = validLeft;
    validRight_ = validRight;
    backgroundWidth_ = backgroundWidth;
}

bool CheckSpriteDragBoundCanvas::IsValid(engine::Vec3 proposed, engine::Vec3& allowed) const {
    allowed = proposed;
    const float half = backgroundWidth_ / 2;
    return !(proposed.x - half > validLeft_ || proposed.x + half < validRight_);
}

}  // namespace qm
