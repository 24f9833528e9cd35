#include "game/PictureBound.h"

#include <algorithm>

namespace qm {

engine::Vec3 PictureBound::Clamp(engine::Vec3 proposed, float orthoSize, float aspect, float zoomRatio) const {
    const float sx = startPos.x, sy = startPos.y, ex = halfExtents.x, ey = halfExtents.y;
    const float h = orthoSize;
    const float w = h * aspect * 2;
    const float minX = std::min(sx - ex + w / 2, sx);
    const float maxX = std::max(sx + ex - w / 2, sx) + coverRight * w;
    // The slack grows from none at the full zoom-out to all of it at twice the zoom.
    const float below = std::clamp(paddingBottom * (zoomRatio - 1), 0.0f, std::max(0.0f, paddingBottom));
    const float above = std::clamp(paddingTop * (zoomRatio - 1), 0.0f, std::max(0.0f, paddingTop));
    const float minY = std::min(sy - ey + h, sy) - below - coverBottom * 2 * h;
    const float maxY = std::max(sy + ey - h, sy) + above + coverTop * 2 * h;
    return {std::clamp(proposed.x, minX, maxX), std::clamp(proposed.y, minY, maxY), proposed.z};
}

}  // namespace qm
