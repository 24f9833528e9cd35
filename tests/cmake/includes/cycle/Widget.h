#pragma once
// Reaches the composition root and a module above it: both fail the include check.
#include "engine/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
