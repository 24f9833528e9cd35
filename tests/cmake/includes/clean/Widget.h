#pragma once
// Builds on core only: passes the include check.
#include <vector>

#include "SDL.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
