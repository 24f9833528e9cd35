/*
 * Builds one wanted entry in code and runs its hint bubble. A tap on the icon opens the bubble if
 * canShowHint allows it, and a tap on the bubble raises onClick and closes it. OnGlobalClick
 * closes it for taps elsewhere, with a frame check that spares the tap that opened it. Once
 * OnCorrect has marked the entry found, the icon no longer opens a bubble.
 */
#include "game/WantedHiddenObjectDisplay.h"

#include "data/PictureData.h"
#include "data/StageResLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSkin.h"

namespace qm {

namespace {

engine::GameObject* UiChild(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                            engine::Vec2 position = {}) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

}  // namespace

WantedHiddenObjectDisplay* WantedHiddenObjectDisplay::Create(engine::GameObject& parent) {
    auto* object = UiChild(parent, "WantedObject", {kSize, kSize});
    auto* layout = object->AddComponent<engine::LayoutElement>();
    layout->SetPreferredWidth(kSize);
    layout->SetPreferredHeight(kSize);
    auto* entry = object->AddComponent<WantedHiddenObjectDisplay>();
    entry->EnsureParts();
    return entry;
}

void WantedHiddenObjectDisplay::EnsureParts() {
    // The frame is the first part made, so it tells whether the rest exists; calling this again
    // adds nothing.
    if (frameBG_) return;
    frameBG_ = UiChild(gameObject(), "Frame", {kSize, kSize})->AddComponent<engine::Image>();
    frameBG_->SetSprite(GameSkinSprite("wanted_frame"));
    frameBG_->SetType(engine::ImageType::Sliced);
    frameBG_->SetRaycastTarget(false);
    correctFrameSprite_ = GameSkinSprite("wanted_frame_found");

    auto* iconObject = UiChild(gameObject(), "Icon", {kSize * 0.72f, kSize * 0.72f});
    spriteRender_ = iconObject->AddComponent<engine::Image>();
    spriteRender_->SetPreserveAspect(true);
    auto* iconButton = iconObject->AddComponent<engine::Button>();
    // The handlers capture this, so their connections are kept in the entry and end with it.
    connections_.emplace_back(iconButton->onClick.Connect([this] { OnIconClick(); }));

    // The bubble floats above the strip.
    hintBubblePrompt_ = UiChild(gameObject(), "HintBubble", {kSize * 1.1f, kSize * 0.9f}, {0, kSize});
    auto* bubble = hintBubblePrompt_->AddComponent<engine::Image>();
    bubble->SetSprite(GameSkinSprite("hint_bubble"));
    auto* bubbleButton = hintBubblePrompt_->AddComponent<engine::Button>();
    connections_.emplace_back(bubbleButton->onClick.Connect([this] { OnHintBubbleClick(); }));
    auto* hintIcon = UiChild(*hintBubblePrompt_, "HintIcon", {kSize * 0.5f, kSize * 0.5f}, {0, 8});
    auto* hintImage = hintIcon->AddComponent<engine::Image>();
    hintImage->SetSprite(GameSkinSprite("icon_hint"));
    hintImage->SetPreserveAspect(true);
    // This picture covers part of the bubble and leaves the press to the bubble's button.
    hintImage->SetRaycastTarget(false);
    hintBubblePrompt_->SetActive(false);
}

void WantedHiddenObjectDisplay::Setup(const PictureData& picData, const HiddenObjectData& objData) {
    Setup(objData, StageResLoader::LoadHiddenObjSprite(picData.story_id, picData.order_in_story, objData.sprite_name));
}

void WantedHiddenObjectDisplay::Setup(const HiddenObjectData& objData, std::shared_ptr<const engine::Sprite> icon) {
    EnsureParts();
    objData_ = objData;
    gameObject().SetName("Wanted_" + objData.sprite_name);
    spriteRender_->SetSprite(std::move(icon));
}

void WantedHiddenObjectDisplay::OnCorrect() {
    EnsureParts();
    if (correctFrameSprite_) frameBG_->SetSprite(correctFrameSprite_);
    // The found frame reads even without the skin.
    frameBG_->SetColor({0.75f, 1, 0.75f, 1});
    isFound_ = true;
    ToggleHintBubble(false);
}

void WantedHiddenObjectDisplay::OnIconClick() {
    if (isFound_) return;
    // An unset canShowHint counts as permission; a refusal leaves other bubbles as they are.
    if (canShowHint && !canShowHint()) return;
    // This must come before the bubble opens: it closes every open bubble, and would take this one
    // with it.
    if (closeOtherBubbles) closeOtherBubbles();
    ToggleHintBubble(true);
    hasJustBeenClicked_ = true;
    openedFrame_ = world().time().frameCount();
}

void WantedHiddenObjectDisplay::OnHintBubbleClick() {
    // Raised while the bubble is still open; it is hidden afterwards.
    onClick(*this);
    ToggleHintBubble(false);
}

void WantedHiddenObjectDisplay::OnGlobalClick() {
    // The release of the tap that opened the bubble keeps it open. Finger releases are handled
    // before the button's click in a frame, so that release is told by its frame, not only by
    // coming after the click.
    if (hasJustBeenClicked_) {
        // Example: opened in frame 100, a release handled later in frame 100 is ignored. If that
        // release came before the click, the flag is still set at the next tap, say in frame 130,
        // and the differing frame lets that tap close the bubble.
        hasJustBeenClicked_ = false;
        if (world().time().frameCount() == openedFrame_) return;
    }
    ToggleHintBubble(false);
}

void WantedHiddenObjectDisplay::ToggleHintBubble(bool value) {
    EnsureParts();
    hintBubblePrompt_->SetActive(value);
}

// False as well before the parts are built.
bool WantedHiddenObjectDisplay::IsHintBubbleShowing() const { return hintBubblePrompt_ && hintBubblePrompt_->activeSelf(); }

}  // namespace qm
