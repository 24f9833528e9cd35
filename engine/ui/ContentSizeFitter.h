#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// Resizes its own RectTransform to the min or preferred size of its content (its layout
// group or graphic), along each axis it is asked to.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit() const { return fit_[0]; }
    FitMode verticalFit() const { return fit_[1]; }
    void SetHorizontalFit(FitMode m) { fit_[0] = m; dirty_ = true; }
    void SetVerticalFit(FitMode m) { fit_[1] = m; dirty_ = true; }

    void Refresh(bool force = false);
    void LateUpdate() override { Refresh(); }
    void OnEnable() override { dirty_ = true; }

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    bool dirty_ = true;
    uint64_t signature_ = 0;
};

}  // namespace engine
