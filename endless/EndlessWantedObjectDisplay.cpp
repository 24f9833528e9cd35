/*
 * Shows one wanted picture, keeps its sprite's name as the key and switches its hint bubble, which
 * starts hidden. Parts left null are skipped.
 */
#include "endless/EndlessWantedObjectDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace qm {

void EndlessWantedObjectDisplay::SetParts(const Parts& parts) {
    item_ = parts.item;
    frame_ = parts.frameBG;
    bubble_ = parts.hintBubblePrompt;
    ToggleHintBubble(false);
}

void EndlessWantedObjectDisplay::Setup(SpritePtr sprite) {
    keyName_ = sprite ? sprite->name : std::string();
    if (item_) {
        item_->SetSprite(sprite);
        item_->SetPreserveAspect(true);
    }
}

void EndlessWantedObjectDisplay::ToggleHintBubble(bool on) {
    if (bubble_) bubble_->SetActive(on);
}

void EndlessWantedObjectDisplay::OnGlobalClick() {
    // The flag spares the bubble for one global click: that click only clears it, and the next one
    // hides the bubble.
    if (hasJustBeenClicked) {
        hasJustBeenClicked = false;
        return;
    }
    ToggleHintBubble(false);
}

EndlessWantedObjectDisplay::SpritePtr EndlessWantedObjectDisplay::Sprite() const {
    return item_ ? item_->sprite() : nullptr;
}

}  // namespace qm
