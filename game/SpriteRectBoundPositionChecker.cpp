/*
 * Clamps proposed camera positions so that the view stays within the picture. Attach stores the
 * picture's geometry and hooks the check into the drag and the zoom, while SetCover can come
 * before or after it. The clamping itself is PictureBound's, fed with the camera's size and aspect
 * as they are at each call.
 */
#include "game/SpriteRectBoundPositionChecker.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/CameraDragBound.h"
#include "game/CameraZoom.h"

namespace qm {

void SpriteRectBoundPositionChecker::Attach(engine::SpriteRenderer& picture, engine::Camera& camera,
                                            CameraDragBound* drag, CameraZoom* zoom) {
    camera_ = &camera;
    zoom_ = zoom;
    const engine::Rect b = picture.bounds();
    bound_.halfExtents = {b.width / 2, b.height / 2};
    const engine::Vec3 p = transform().position();
    // Position and paddings are copied here, so a later change to them needs another Attach.
    bound_.startPos = {p.x, p.y};
    bound_.paddingTop = paddingTop;
    bound_.paddingBottom = paddingBottom;
    // Both callbacks hold a plain pointer to this checker, so it must live as long as they can be
    // called.
    if (drag)
        drag->onCheckValidPos = [this](engine::Vec3 proposed, engine::Vec3& allowed) {
            return IsPositionOutOfBound(proposed, allowed);
        };
    if (zoom)
        zoom->boundPosition = [this](engine::Vec3 proposed) {
            engine::Vec3 allowed;
            IsPositionOutOfBound(proposed, allowed);
            return allowed;
        };
}

void SpriteRectBoundPositionChecker::SetCover(float top, float bottom, float right) {
    bound_.coverTop = top;
    bound_.coverBottom = bottom;
    bound_.coverRight = right;
}

bool SpriteRectBoundPositionChecker::IsPositionOutOfBound(engine::Vec3 pos, engine::Vec3& bounded) const {
    // Before Attach there is no camera to measure the view by, so the position passes unchanged.
    if (!camera_) {
        bounded = pos;
        return true;
    }
    bounded = bound_.Clamp(pos, camera_->orthographicSize(), camera_->aspect(), zoom_ ? zoom_->ZoomRatio() : 1);
    return true;
}

}  // namespace qm
