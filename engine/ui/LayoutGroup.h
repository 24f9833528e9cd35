#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rect.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Places its active children inside its rect. The layout is redone only when something it
// depends on changed (its size, the children, their sizes or content); a clean group costs
// a signature check per frame.
class LayoutGroup : public Component {
public:
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; dirty_ = true; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; dirty_ = true; }

    // Lays out now if anything changed (or always when forced).
    void Refresh(bool force = false);
    void MarkDirty() { dirty_ = true; }
    // Bumps each time the group lays out; parents watch it.
    unsigned layoutRevision() const { return layoutRevision_; }
    // How many times the children were actually placed.
    size_t layoutCount() const { return layoutCount_; }

    // Sizes of the whole group along an axis (0 = width, 1 = height), padding included.
    virtual float minSize(int axis) = 0;
    virtual float preferredSize(int axis) = 0;
    virtual float flexibleSize(int axis) = 0;

    void LateUpdate() override { Refresh(); }
    void OnEnable() override { dirty_ = true; }

    // A hash of what a layout over the children of go depends on.
    static uint64_t ChildrenSignature(const GameObject& go);

protected:
    virtual void SetLayout() = 0;
    std::vector<RectTransform*> LayoutChildren() const;
    Rect OwnRect() const;
    float PaddingOn(int axis) const { return axis == 0 ? padding_.horizontal() : padding_.vertical(); }
    // Offset from the left (axis 0) or top (axis 1) edge of content of a given size.
    float StartOffset(int axis, float requiredWithoutPadding) const;
    // 0 = left/top, 1 = right/bottom.
    float AlignmentOnAxis(int axis) const;
    // Places a child from the parent's left (axis 0) or top (axis 1) edge.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos);

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool dirty_ = true;
    uint64_t signature_ = 0;
    unsigned layoutRevision_ = 0;
    size_t layoutCount_ = 0;
};

}  // namespace engine
