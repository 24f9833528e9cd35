#pragma once
#include <memory>

#include "engine/tween/TweenHandle.h"

namespace engine {
class Object;
class TweenCore;

// Puts a new tween on the current runner, tied to target (and its owner for KillTarget).
TweenHandle LaunchTween(const std::shared_ptr<TweenCore>& tween, Object* target, Object* owner);

}  // namespace engine
