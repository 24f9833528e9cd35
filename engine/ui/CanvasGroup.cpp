/*
 * Combines the canvas groups on an object and its ancestors into one alpha, interactable or
 * raycast answer by walking upward from the object. A disabled group is passed over, and one that
 * ignores its parents ends the walk after its own value has counted.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
const CanvasGroup* EnabledGroup(const GameObject& go) {
    const auto* g = go.GetComponent<CanvasGroup>();
    return g && g->enabled() ? g : nullptr;
}
}  // namespace

void CanvasGroup::SetAlpha(float a) { alpha_ = mathf::Clamp01(a); }

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* g = &object; g; g = g->parent())
        if (const auto* group = EnabledGroup(*g)) {
            // Two nested groups at 0.5 give 0.25; if the inner one ignores its parents, the result
            // is 0.5.
            alpha *= group->alpha_;
            if (group->ignoreParentGroups_) break;
        }
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent())
        if (const auto* group = EnabledGroup(*g)) {
            if (!group->interactable_) return false;
            if (group->ignoreParentGroups_) break;
        }
    return true;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent())
        if (const auto* group = EnabledGroup(*g)) {
            if (!group->blocksRaycasts_) return false;
            if (group->ignoreParentGroups_) break;
        }
    return true;
}

}  // namespace engine
