#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Overrides the sizes a layout group reads from an element (-1 = no override), or takes
// the element out of layout altogether.
class LayoutElement : public Component {
public:
    float minWidth() const { return min_[0]; }
    float minHeight() const { return min_[1]; }
    float preferredWidth() const { return preferred_[0]; }
    float preferredHeight() const { return preferred_[1]; }
    float flexibleWidth() const { return flexible_[0]; }
    float flexibleHeight() const { return flexible_[1]; }
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetMinWidth(float v) { Set(min_[0], v); }
    void SetMinHeight(float v) { Set(min_[1], v); }
    void SetPreferredWidth(float v) { Set(preferred_[0], v); }
    void SetPreferredHeight(float v) { Set(preferred_[1], v); }
    void SetFlexibleWidth(float v) { Set(flexible_[0], v); }
    void SetFlexibleHeight(float v) { Set(flexible_[1], v); }
    void SetIgnoreLayout(bool on) { if (on != ignoreLayout_) ignoreLayout_ = on, ++revision_; }
    unsigned revision() const { return revision_; }

    // The sizes layout uses for an object along an axis (0 = width, 1 = height): a
    // LayoutElement's overrides, else its layout group's, else its graphic's.
    static float MinSize(const GameObject& go, int axis);
    static float PreferredSize(const GameObject& go, int axis);
    static float FlexibleSize(const GameObject& go, int axis);
    static bool IgnoresLayout(const GameObject& go);

private:
    void Set(float& field, float v) { if (v != field) field = v, ++revision_; }

    float min_[2] = {-1, -1};
    float preferred_[2] = {-1, -1};
    float flexible_[2] = {-1, -1};
    bool ignoreLayout_ = false;
    unsigned revision_ = 0;
};

}  // namespace engine
