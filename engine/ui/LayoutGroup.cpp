/*
 * Decides when a group must place its children again and supplies the tools for doing it. Refresh,
 * run from LateUpdate, compares a hash of the children and the group's own size with the stored
 * one, and calls the subclass's SetLayout when they differ or the group is dirty.
 */
#include "engine/ui/LayoutGroup.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The result depends on the order of the calls, so reordering children changes the signature too.
uint64_t Mix(uint64_t h, uint64_t v) {
    // 64-bit FNV-style mixing; collisions only cost a missed relayout for one frame.
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t Bits(float f) {
    uint32_t u = 0;
    static_assert(sizeof u == sizeof f);
    std::memcpy(&u, &f, sizeof u);
    return u;
}
}  // namespace

uint64_t LayoutGroup::ChildrenSignature(const GameObject& go) {
    uint64_t h = go.childCount();
    for (const auto& child : go.children()) {
        h = Mix(h, reinterpret_cast<uintptr_t>(child.get()));
        h = Mix(h, child->activeSelf());
        if (auto* rt = child->GetComponent<RectTransform>()) h = Mix(h, rt->version());
        // Doubling the revision leaves the low bit for the enabled flag: revision 3 gives 7 when
        // enabled and 6 when disabled.
        if (auto* e = child->GetComponent<LayoutElement>()) h = Mix(h, e->revision() * 2 + e->enabled());
        if (auto* g = child->GetComponent<Graphic>()) h = Mix(h, g->revision() * 2 + g->enabled());
        if (auto* l = child->GetComponent<LayoutGroup>()) h = Mix(h, l->layoutRevision() * 2 + l->enabled());
    }
    return h;
}

void LayoutGroup::Refresh(bool force) {
    if (!isActiveAndEnabled() && !force) return;
    // A fitter on the same object decides our size first.
    if (auto* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Refresh();
    const Rect own = OwnRect();
    const uint64_t before = Mix(Mix(ChildrenSignature(gameObject()), Bits(own.width)), Bits(own.height));
    if (!force && !dirty_ && before == signature_) return;
    SetLayout();
    ++layoutCount_;
    ++layoutRevision_;
    dirty_ = false;
    const Rect after = OwnRect();
    // Hashed again because placing the children changes their transforms; keeping the earlier hash
    // would make the next frame lay out once more.
    signature_ = Mix(Mix(ChildrenSignature(gameObject()), Bits(after.width)), Bits(after.height));
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf() || LayoutElement::IgnoresLayout(*child)) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

Rect LayoutGroup::OwnRect() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->rect() : Rect{};
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Offsets run from the top edge down, so the vertical fraction is flipped.
    return axis == 0 ? HorizontalFraction(childAlignment_) : 1.f - VerticalFraction(childAlignment_);
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const float required = requiredWithoutPadding + PaddingOn(axis);
    const Rect own = OwnRect();
    const float available = axis == 0 ? own.width : own.height;
    // With 300 available, 180 of content and padding of 10 on both sides the surplus is 100;
    // centred, content starts at 10 + 50 = 60. A negative surplus lets centred content overflow on
    // both sides.
    const float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Starts from the current values so that the other axis stays as it is.
    Vec2 aMin = child.anchorMin(), aMax = child.anchorMax(), sd = child.sizeDelta(), ap = child.anchoredPosition();
    const Vec2 pivot = child.pivot();
    if (axis == 0) {
        aMin.x = aMax.x = 0;
        sd.x = size;
        ap.x = pos + size * pivot.x;
    } else {
        aMin.y = aMax.y = 1;
        sd.y = size;
        // The anchor is the top edge and y runs up, so going down is negative: pos 10, size 40 and
        // pivot 0.5 give -30.
        ap.y = -(pos + size * (1 - pivot.y));
    }
    child.SetAnchorMin(aMin);
    child.SetAnchorMax(aMax);
    child.SetSizeDelta(sd);
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos) {
    // The size is read before the anchors move, so a stretched child keeps the size it has now.
    const Rect r = child.rect();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? r.width : r.height);
}

}  // namespace engine
