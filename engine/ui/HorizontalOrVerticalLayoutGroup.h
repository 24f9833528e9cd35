#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// A row or a column: children share the main axis by their min, preferred and flexible
// sizes, with spacing between them; the cross axis fits each child to the group.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; MarkDirty(); }
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    bool childForceExpandWidth() const { return expand_[0]; }
    bool childForceExpandHeight() const { return expand_[1]; }
    void SetChildControlWidth(bool on) { control_[0] = on; MarkDirty(); }
    void SetChildControlHeight(bool on) { control_[1] = on; MarkDirty(); }
    void SetChildForceExpandWidth(bool on) { expand_[0] = on; MarkDirty(); }
    void SetChildForceExpandHeight(bool on) { expand_[1] = on; MarkDirty(); }

    float minSize(int axis) override;
    float preferredSize(int axis) override;
    float flexibleSize(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void SetLayout() override;

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    struct ChildSizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals CalcAlongAxis(int axis, const std::vector<RectTransform*>& children) const;
    ChildSizes SizesOf(const RectTransform& child, int axis) const;
    void SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& children);

    bool vertical_;
    float spacing_ = 0;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
};

}  // namespace engine
