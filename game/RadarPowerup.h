#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace qm {

// The radar powerup: a rotating disc at a tapped point that marks the unfound, unhinted
// objects under it for a while, then fades out and calls back.
class RadarPowerup : public engine::Component {
public:
    enum class Phase { Disabled = 0, Scanning = 1, FadeOut = 2 };
    static constexpr size_t kMaxResults = 10;
    static constexpr float kMarkSeconds = 6;
    static constexpr float kDegreesPerSecond = 200;
    static constexpr float kFadePerSecond = 3;
    float scanTotalTime = 3;
    float radius = 2.5f;

    void Setup(int hiddenObjLayer);
    void Scan(engine::Vec3 position, std::function<void()> onScanEnd);
    void StopScan();
    void Update() override;

    Phase phase() const { return phase_; }
    // Colliders examined in the last frame (at most kMaxResults).
    size_t lastExamined() const { return results_.size(); }
    engine::SpriteRenderer* radarSprite() { EnsureParts(); return radarSprite_; }

private:
    void EnsureParts();

    engine::SpriteRenderer* radarSprite_ = nullptr;
    engine::CircleCollider2D* scanCollider_ = nullptr;
    engine::ContactFilter2D contactFilter_;
    std::vector<engine::Collider2D*> results_;
    std::function<void()> onScanEnd_;
    Phase phase_ = Phase::Disabled;
    float timerScan_ = 0;
};

}  // namespace qm
