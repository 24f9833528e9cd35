/*
 * Fits a RectTransform to its content, skipping the work while a signature built from the
 * children, the transform and the graphic stays the same.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Refresh(bool force) {
    if (!isActiveAndEnabled() && !force) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    uint64_t sig = LayoutGroup::ChildrenSignature(gameObject()) * 31 + rt->version();
    if (auto* g = GetComponent<Graphic>()) sig = sig * 31 + g->revision();
    if (!force && !dirty_ && sig == signature_) return;
    dirty_ = false;
    // Axis 0 is horizontal and goes first, so the height is measured with the new width already
    // set.
    for (int axis = 0; axis < 2; ++axis) {
        if (fit_[axis] == FitMode::Unconstrained) continue;
        const float size = fit_[axis] == FitMode::MinSize ? LayoutElement::MinSize(gameObject(), axis)
                                                          : LayoutElement::PreferredSize(gameObject(), axis);
        rt->SetSizeWithCurrentAnchors(axis, size);
    }
    // Taken again after resizing, so that a version change caused by the resize itself does not
    // trigger another fit next time.
    signature_ = LayoutGroup::ChildrenSignature(gameObject()) * 31 + rt->version();
    if (auto* g = GetComponent<Graphic>()) signature_ = signature_ * 31 + g->revision();
}

}  // namespace engine
