#pragma once
#include <memory>

#include "data/HiddenObjectData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace qm {

class PictureData;

// One hidden object of the picture: its sprite, its collider in the puzzle-item layer, the
// ring shown once it is found, the hint circle and the radar's mark.
class HiddenObject : public engine::Component {
public:
    static constexpr float kFoundRingFillSeconds = 0.8f;

    // Builds the sprite, collider, ring, hint circle and radar mark under this object.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Places the object as the data says and gives it its sprite (the atlas of the picture's
    // story); drawOrder puts it above the picture and above the objects listed before it.
    void Setup(const PictureData& picData, const HiddenObjectData& objData, int drawOrder);
    void Setup(const HiddenObjectData& objData, std::shared_ptr<const engine::Sprite> sprite, int drawOrder);

    // Found: collider off, ring filled, hint circle and radar mark hidden. In edit mode the
    // press is only forwarded. A second call does nothing.
    void OnClick();
    bool CanBeHinted() const { return !isFound_ && !IsHintShowing(); }
    bool IsHintShowing() const;
    void ToggleHintCircle(bool active);
    void ToggleRadarMark(bool active);
    bool IsRadarMarkShowing() const;
    // Shows the radar mark for duration seconds from now.
    void ActivateRadarMark(float duration);

    bool isFound() const { return isFound_; }
    bool isEditMode() const { return isEditMode_; }
    void SetEditMode(bool on) { isEditMode_ = on; }
    const HiddenObjectData& ObjData() const { return objData_; }
    engine::SpriteRenderer* spriteRender() const { return spriteRender_; }
    engine::BoxCollider2D* collider() const { return collider_; }
    // 0..1: how far the found ring has filled.
    float foundRingFill() const { return ringFill_; }

    // Edit-mode presses (the level editor) and removal from the picture.
    engine::Event<HiddenObject&, const HiddenObjectData&> onClick;
    engine::Event<HiddenObject&> onDestroy;

private:
    void EnsureParts();
    void SetRingFill(float fill);

    engine::SpriteRenderer* spriteRender_ = nullptr;
    engine::BoxCollider2D* collider_ = nullptr;
    engine::SpriteRenderer* foundCircle_ = nullptr;
    engine::GameObject* fxHint_ = nullptr;
    engine::GameObject* radarMark_ = nullptr;
    float countdownRadar_ = 0;
    float ringFill_ = 0;
    bool isEditMode_ = false;
    bool isFound_ = false;
    HiddenObjectData objData_;
};

}  // namespace qm
