#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace qm {

// One hidden object of a picture: where its centre lies (scene units local to the picture
// root, 100 picture pixels per unit, y up), how its sprite is scaled, and its sprite name,
// which identifies it in the wanted list and the saved finds.
class HiddenObjectData {
public:
    float x = 0;
    float y = 0;
    float scale_x = 1;
    float scale_y = 1;
    std::string sprite_name;
    // Position in the picture's list; not part of the JSON.
    int id = 0;

    // (scale_x, scale_y, 1), computed on the first call and kept.
    engine::Vec3 GetScale() const;

private:
    mutable std::optional<engine::Vec3> scale_;
};

}  // namespace qm
