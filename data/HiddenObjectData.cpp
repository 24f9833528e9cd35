/*
 * Computes the sprite scale lazily, so changes to scale_x or scale_y after the first GetScale()
 * call do not show in its result.
 */
#include "data/HiddenObjectData.h"

namespace qm {

engine::Vec3 HiddenObjectData::GetScale() const {
    if (!scale_) scale_ = engine::Vec3(scale_x, scale_y, 1);
    return *scale_;
}

}  // namespace qm
