#pragma once
#include "engine/core/Component.h"

namespace qm {

// Marks a canvas that keeps its own render mode and camera when the manager starts up.
class DontChangeCanvasCamera : public engine::Component {};

}  // namespace qm
