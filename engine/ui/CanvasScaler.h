#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Scales a root canvas with the screen: the canvas keeps the reference resolution's width,
// height, or a log-space blend of both (matchWidthOrHeight 0 = width, 1 = height).
class CanvasScaler : public Component {
public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = mathf::Clamp01(m); }

    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match);

private:
    Vec2 referenceResolution_{1080, 1920};
    float match_ = 0;
};

}  // namespace engine
