/*
 * Lines children up in one row or column and reports the sizes that line needs. Sizes add up along
 * the line, while across it the largest child decides. Measuring and placing both start from
 * SizesOf, so what is asked for matches what is handed out. Along the line, children first grow
 * together from minimum to preferred size, then share what is left by flexible weight.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(const RectTransform& child,
                                                                                     int axis) const {
    ChildSizes s;
    if (!control_[axis]) {
        const Rect r = child.rect();
        // A child whose size is not controlled can neither shrink nor grow, so its current size is
        // both minimum and preferred.
        s.min = s.preferred = axis == 0 ? r.width : r.height;
    } else {
        s.min = LayoutElement::MinSize(child.gameObject(), axis);
        s.preferred = LayoutElement::PreferredSize(child.gameObject(), axis);
        s.flexible = LayoutElement::FlexibleSize(child.gameObject(), axis);
    }
    // Expanding gives each child a weight of at least 1; a larger weight of its own is kept.
    if (expand_[axis]) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalcAlongAxis(
    int axis, const std::vector<RectTransform*>& children) const {
    const float pad = PaddingOn(axis);
    Totals t{pad, pad, 0};
    // True on the axis the children are not stacked along: axis 0 for a vertical group, axis 1 for
    // a horizontal one.
    const bool across = vertical_ != (axis == 1);
    for (const RectTransform* child : children) {
        const ChildSizes s = SizesOf(*child, axis);
        if (across) {
            t.min = std::max(s.min + pad, t.min);
            t.preferred = std::max(s.preferred + pad, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing_;
            t.preferred += s.preferred + spacing_;
            t.flexible += s.flexible;
        }
    }
    if (!across && !children.empty()) {
        // The loop added one gap per child, one too many: three children of 50 with spacing 10
        // came to 180 and need 170.
        t.min -= spacing_;
        t.preferred -= spacing_;
    }
    // A preferred size below the minimum is raised to it, so the interpolation range when placing
    // is never negative.
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float HorizontalOrVerticalLayoutGroup::minSize(int axis) { return CalcAlongAxis(axis, LayoutChildren()).min; }
float HorizontalOrVerticalLayoutGroup::preferredSize(int axis) {
    return CalcAlongAxis(axis, LayoutChildren()).preferred;
}
float HorizontalOrVerticalLayoutGroup::flexibleSize(int axis) {
    return CalcAlongAxis(axis, LayoutChildren()).flexible;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    // Widths first: a child's preferred height (wrapped text) depends on its width.
    SetChildrenAlongAxis(0, children);
    SetChildrenAlongAxis(1, children);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& children) {
    const Rect own = OwnRect();
    const float size = axis == 0 ? own.width : own.height;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical_ != (axis == 1);
    if (across) {
        const float inner = size - PaddingOn(axis);
        for (RectTransform* child : children) {
            const ChildSizes s = SizesOf(*child, axis);
            // With size 200, padding 20, minimum 50 and preferred 120, a child without flexible
            // weight gets 120 and one with it gets the inner 180. The minimum wins even when the
            // inner room is smaller.
            const float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            const float start = StartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const Rect r = child->rect();
                const float actual = axis == 0 ? r.width : r.height;
                SetChildPositionAlongAxis(*child, axis, start + (required - actual) * alignment);
            }
        }
        return;
    }
    const Totals t = CalcAlongAxis(axis, children);
    float pos = axis == 0 ? padding().left : padding().top;
    // Spare room that no child will take is used to align the whole line. Padding comes off
    // because StartOffset expects the content size alone.
    if (t.flexible == 0 && t.preferred < size) pos = StartOffset(axis, t.preferred - PaddingOn(axis));
    // Two children with minimum 50 and preferred 100, without spacing or padding, get 75 each in
    // 150. In 260 with weights 1 and 2, the multiplier is 60 / 3 = 20, giving 120 and 140.
    const float minMaxLerp = t.min != t.preferred ? mathf::Clamp01((size - t.min) / (t.preferred - t.min)) : 0;
    const float flexMultiplier = size > t.preferred && t.flexible > 0 ? (size - t.preferred) / t.flexible : 0;
    for (RectTransform* child : children) {
        const ChildSizes s = SizesOf(*child, axis);
        const float childSize = mathf::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const Rect r = child->rect();
            const float actual = axis == 0 ? r.width : r.height;
            // An uncontrolled child keeps its size and is aligned within the slot it was allotted.
            SetChildPositionAlongAxis(*child, axis, pos + (childSize - actual) * alignment);
        }
        // Moves on by the slot, not by the child's actual size, so the line keeps to the computed
        // totals.
        pos += childSize + spacing_;
    }
}

}  // namespace engine
