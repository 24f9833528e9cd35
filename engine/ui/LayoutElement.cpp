/*
 * Works out the size a layout should use for an object along one axis. Size reads the override of
 * an enabled LayoutElement and otherwise asks FromContent, separately for each kind, so an element
 * can override just its minimum.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
template <typename T>
T* Enabled(const GameObject& go) {
    // A disabled component counts as absent, so the next source is used.
    T* c = go.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

enum class Kind { Min, Preferred, Flexible };

// An enabled layout group answers for all three kinds, and its graphic is then not asked, even if
// the group returns 0. A graphic alone supplies just a preferred size.
float FromContent(const GameObject& go, int axis, Kind kind) {
    if (auto* group = Enabled<LayoutGroup>(go)) {
        switch (kind) {
            case Kind::Min: return group->minSize(axis);
            case Kind::Preferred: return group->preferredSize(axis);
            case Kind::Flexible: return group->flexibleSize(axis);
        }
    }
    if (auto* graphic = Enabled<Graphic>(go); graphic && kind == Kind::Preferred)
        return std::max(0.f, axis == 0 ? graphic->preferredWidth() : graphic->preferredHeight());
    return 0;
}

float Size(const GameObject& go, int axis, Kind kind) {
    float value = -1;
    if (const auto* e = Enabled<LayoutElement>(go)) {
        switch (kind) {
            case Kind::Min: value = axis == 0 ? e->minWidth() : e->minHeight(); break;
            case Kind::Preferred: value = axis == 0 ? e->preferredWidth() : e->preferredHeight(); break;
            case Kind::Flexible: value = axis == 0 ? e->flexibleWidth() : e->flexibleHeight(); break;
        }
    }
    // Zero is a real override; only a negative value falls through to the content.
    return value >= 0 ? value : FromContent(go, axis, kind);
}
}  // namespace

float LayoutElement::MinSize(const GameObject& go, int axis) { return Size(go, axis, Kind::Min); }

float LayoutElement::PreferredSize(const GameObject& go, int axis) {
    // Preferred is raised to the minimum: min 80 with preferred 50 gives 80.
    return std::max(Size(go, axis, Kind::Min), Size(go, axis, Kind::Preferred));
}

float LayoutElement::FlexibleSize(const GameObject& go, int axis) { return Size(go, axis, Kind::Flexible); }

bool LayoutElement::IgnoresLayout(const GameObject& go) {
    const auto* e = Enabled<LayoutElement>(go);
    return e && e->ignoreLayout();
}

}  // namespace engine
