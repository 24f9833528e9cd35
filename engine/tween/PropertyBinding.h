#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;

// One animatable float on a GameObject: a stable name (for blending several clips on the same
// property) with its getter and setter. The helpers cover the usual properties; a missing
// component makes get return 0 and set do nothing.
struct PropertyBinding {
    std::string property;
    std::function<float(GameObject&)> get;
    std::function<void(GameObject&, float)> set;

    static PropertyBinding LocalPositionX();
    static PropertyBinding LocalPositionY();
    static PropertyBinding LocalScale();  // uniform x and y, z untouched
    static PropertyBinding LocalScaleX();
    static PropertyBinding LocalScaleY();
    static PropertyBinding LocalRotation();
    static PropertyBinding AnchoredPositionX();
    static PropertyBinding AnchoredPositionY();
    static PropertyBinding CanvasGroupAlpha();
};

}  // namespace engine
