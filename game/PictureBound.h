#pragma once
#include "engine/core/Math.h"

namespace qm {

// Where an orthographic camera may rest over a picture so that its view stays inside it.
struct PictureBound {
    engine::Vec2 startPos;     // the picture's centre, where the camera rests
    engine::Vec2 halfExtents;  // of the picture sprite, world units
    float paddingTop = 0;      // extra vertical travel when zoomed in, world units
    float paddingBottom = 0;
    // Shares of the view's height that the screen's bars hide at its top and bottom: the view
    // may travel that much past the picture's edge, so nothing is left under a bar.
    float coverTop = 0;
    float coverBottom = 0;
    float coverRight = 0;  // share of the view's width, for a column of buttons at the right

    // orthoSize: the camera's half height; aspect: width / height; zoomRatio: ZoomMax / Zoom
    // (1 = fully zoomed out). A view larger than the picture rests on the centre of that axis.
    engine::Vec3 Clamp(engine::Vec3 proposed, float orthoSize, float aspect, float zoomRatio) const;
};

}  // namespace qm
