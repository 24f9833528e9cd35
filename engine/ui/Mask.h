#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips children to the rect of the graphic on the same object; showMaskGraphic decides
// whether that graphic is drawn itself. Clipping is by the rect's bounds.
class Mask : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
