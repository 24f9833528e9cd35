#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

class CameraDragBound;
class CameraResolutionAdaptDevices;

// Keeps a dragged camera over a horizontal strip: from the x of a group of objects to
// widthRect further right.
class CheckCameraBoundRect : public engine::Component {
public:
    float widthRect = 0;

    // Puts the camera's left edge on groupLeftX and installs the check on the drag.
    void Attach(CameraResolutionAdaptDevices& screen, float groupLeftX, CameraDragBound* drag);
    // Always accepts; only x is bounded.
    bool IsValid(engine::Vec3 proposed, engine::Vec3& allowed) const;
    float left() const { return left_; }
    float right() const { return right_; }

private:
    CameraResolutionAdaptDevices* screen_ = nullptr;
    float left_ = 0;
    float right_ = 0;
};

// Keeps a dragged background covering a valid view: a position is refused when the
// background's left edge would come right of the view's left edge, or its right edge left of
// the view's right edge.
class CheckSpriteDragBoundCanvas : public engine::Component {
public:
    void Setup(float validLeft, float validRight, float backgroundWidth);
    bool IsValid(engine::Vec3 proposed, engine::Vec3& allowed) const;

private:
    float validLeft_ = 0;
    float validRight_ = 0;
    float backgroundWidth_ = 0;
};

}  // namespace qm
