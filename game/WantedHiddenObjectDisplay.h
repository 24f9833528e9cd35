#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/HiddenObjectData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace qm {

class PictureData;

// One entry of the wanted strip: the object's icon in a frame, and a bubble offering a hint
// for it. The find rules wire canShowHint and closeOtherBubbles.
class WantedHiddenObjectDisplay : public engine::Component {
public:
    static constexpr float kSize = 150;

    // An entry under the strip's content, with its icon, frame and bubble.
    static WantedHiddenObjectDisplay* Create(engine::GameObject& parent);

    // Icon = the object's sprite in the story's atlas.
    void Setup(const PictureData& picData, const HiddenObjectData& objData);
    void Setup(const HiddenObjectData& objData, std::shared_ptr<const engine::Sprite> icon);
    void OnCorrect();
    void OnIconClick();
    void OnHintBubbleClick();
    void OnGlobalClick();
    void ToggleHintBubble(bool value);

    bool isFound() const { return isFound_; }
    bool IsHintBubbleShowing() const;
    const HiddenObjectData& ObjData() const { return objData_; }
    engine::Image* icon() const { return spriteRender_; }
    engine::Image* frame() const { return frameBG_; }
    engine::GameObject* hintBubblePrompt() const { return hintBubblePrompt_; }

    // Whether a hint can be shown now (no scan running, no hint showing).
    std::function<bool()> canShowHint;
    // Closes every open bubble (the rules raise their global click).
    std::function<void()> closeOtherBubbles;
    // The bubble was pressed.
    engine::Event<WantedHiddenObjectDisplay&> onClick;

private:
    void EnsureParts();

    engine::Image* spriteRender_ = nullptr;
    engine::Image* frameBG_ = nullptr;
    std::shared_ptr<const engine::Sprite> correctFrameSprite_;
    engine::GameObject* hintBubblePrompt_ = nullptr;
    std::vector<engine::ScopedConnection> connections_;
    HiddenObjectData objData_;
    bool hasJustBeenClicked_ = false;
    int64_t openedFrame_ = -1;
    bool isFound_ = false;
};

}  // namespace qm
