#pragma once

namespace engine {

// What a clip does at its end: stop, start over, run back and forth, or hold the last frame.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

// Blend states share a property by weight; additive states add their change on top.
enum class AnimationBlendMode { Blend, Additive };

}  // namespace engine
