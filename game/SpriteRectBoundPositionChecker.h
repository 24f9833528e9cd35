#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/PictureBound.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace qm {

class CameraDragBound;
class CameraZoom;

// Keeps the camera's view inside the picture: answers the drag's position check and bounds
// the zoom's moves. Sits on the picture's centre; the picture sprite must be loaded first.
class SpriteRectBoundPositionChecker : public engine::Component {
public:
    float paddingTop = 0;
    float paddingBottom = 0;

    // Caches the picture's half extents and this object's position, and installs itself on
    // the drag and the zoom.
    void Attach(engine::SpriteRenderer& picture, engine::Camera& camera, CameraDragBound* drag, CameraZoom* zoom);

    // The shares of the view's height the screen's bars hide (see PictureBound).
    void SetCover(float top, float bottom, float right);

    // Always accepts; bounded is the proposed position clamped into the picture.
    bool IsPositionOutOfBound(engine::Vec3 pos, engine::Vec3& bounded) const;
    const PictureBound& bound() const { return bound_; }

private:
    engine::Camera* camera_ = nullptr;
    CameraZoom* zoom_ = nullptr;
    PictureBound bound_;
};

}  // namespace qm
