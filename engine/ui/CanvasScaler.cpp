/*
 * Derives the scale factor of a canvas by comparing the screen size with a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void CanvasScaler::SetReferenceResolution(Vec2 r) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected too.
    if (!(r.x > 0) || !(r.y > 0)) {
        Log::Error("CanvasScaler: reference resolution {}x{} is not positive; keeping {}x{}", r.x, r.y,
                   referenceResolution_.x, referenceResolution_.y);
        return;
    }
    referenceResolution_ = r;
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (!(screen.x > 0) || !(screen.y > 0) || !(reference.x > 0) || !(reference.y > 0)) return 1;
    // Blending in log space makes a screen twice as wide and half as tall come out even.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // For a 2160 by 1920 screen against 1080 by 1920 the logs are 1 and 0; match 0.5 gives 2^0.5,
    // about 1.41.
    return std::exp2(mathf::Lerp(logWidth, logHeight, mathf::Clamp01(match)));
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    return ComputeScaleFactor({screenWidth, screenHeight}, referenceResolution_, match_);
}

}  // namespace engine
