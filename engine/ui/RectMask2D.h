#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and raycasts of its children to its own rect.
class RectMask2D : public Component {};

}  // namespace engine
