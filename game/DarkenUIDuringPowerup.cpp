/*
 * Tints a collected set of images and restores them, driven by a queue of commands of which Update
 * takes one per frame. CollectImages must run before the commands have anything to act on.
 */
#include "game/DarkenUIDuringPowerup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace qm {

void DarkenUIDuringPowerup::CollectImages() {
    // Collect while the images show their own colours, because whatever they show now is what Hide
    // restores.
    affectedUiImages_.clear();
    originalColors_.clear();
    for (const auto& group : uiGroups)
        if (auto* g = group.get())
            for (auto* image : g->GetComponentsInChildren<engine::Image>(true)) {
                // Both lists grow together, so one index serves an image and its colour.
                affectedUiImages_.emplace_back(image);
                originalColors_.push_back(image->color());
            }
}

void DarkenUIDuringPowerup::Update() {
    if (commandIdQueue_.empty()) return;
    const bool show = commandIdQueue_.front() == 1;
    commandIdQueue_.pop_front();
    darkened_ = show;
    // Tinted images keep their own colour: darkening multiplies it, hiding gives it back.
    for (size_t i = 0; i < affectedUiImages_.size(); ++i)
        if (auto* image = affectedUiImages_[i].get()) {
            // Starting from the stored colour keeps repeated Show commands from darkening further:
            // red 0.8 becomes 0.36 each time.
            const engine::Color c = originalColors_[i];
            image->SetColor(show ? engine::Color{c.r * darkenColor.r, c.g * darkenColor.g, c.b * darkenColor.b, c.a} : c);
        }
}

}  // namespace qm
