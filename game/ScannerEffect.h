#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class TrailEffect;
}  // namespace engine

namespace qm {

class HiddenObject;

enum class Direction { None = 0, Up = 1, Down = -1 };

// The scanner powerup: a horizontal line that sweeps the picture up or down and reports the
// moment it passes its target object. Sits on the picture's centre.
class ScannerEffect : public engine::Component {
public:
    float verticalSpeed = 0.12f;  // world units per frame
    float paddingY = 0.2f;

    // The picture whose half height sets the sweep range; caches this object's position.
    void SetPicture(engine::SpriteRenderer* picture);
    // Scales the line and the trail's width (by the border's horizontal scale).
    void Setup(float scale);
    void Scan(Direction direction, HiddenObject* objectToShow, std::function<void(Direction)> onReachBound);
    void StopScan();

    void Update() override;

    Direction currentScanDirection() const { return direction_; }
    float lineY() const;
    float TopBound() const;
    float BottomBound() const;

    engine::Event<HiddenObject&> onScanHitHiddenObj;

private:
    void EnsureParts();
    float HalfHeight() const;
    engine::Task EnableTrailNextFrame();

    engine::GameObject* scanLine_ = nullptr;
    engine::GameObject* scanLineSprite_ = nullptr;
    engine::TrailEffect* trail_ = nullptr;
    engine::SpriteRenderer* picture_ = nullptr;
    engine::Ref<HiddenObject> target_;
    Direction direction_ = Direction::None;
    engine::Vec3 startPos_;
    std::function<void(Direction)> onReachBound_;
};

}  // namespace qm
