/*
 * Runs the radar as a small state machine stepped by Update: scanning for scanTotalTime, fading
 * out, then disabled. Setup must come before Scan, since it limits the overlap query to the hidden
 * objects' layer. While not disabled, each frame turns the disc, queries the colliders under it
 * and renews the marks of objects that can be hinted. StopScan ends a run from either phase and
 * fires the callback.
 */
#include "game/RadarPowerup.h"
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameSkin.h"
#include "game/HiddenObject.h"

namespace qm {

namespace {
constexpr int kDiscOrder = 950;
}  // namespace

void RadarPowerup::EnsureParts() {
    if (radarSprite_) return;
    radarSprite_ = gameObject().AddComponent<engine::SpriteRenderer>();
    radarSprite_->SetSprite(GameSkinSprite("radar_disc"));
    radarSprite_->SetSortingOrder(kDiscOrder);
    radarSprite_->SetEnabled(false);
    scanCollider_ = gameObject().AddComponent<engine::CircleCollider2D>();
    scanCollider_->SetIsTrigger(true);
    scanCollider_->SetRadius(radius);
    // The disc is drawn as large as the area it marks.
    if (const auto& s = radarSprite_->sprite(); s && s->worldSize().x > 0) {
        // With a radius of 2.5 and a sprite 4 units wide the scale is 5 / 4 = 1.25.
        const float scale = radius * 2 / s->worldSize().x;
        transform().SetLocalScale({scale, scale, 1});
        // The transform's scale also stretches the collider, so its radius is divided by it: 2.5 /
        // 1.25 = 2, which covers 2.5 world units again.
        scanCollider_->SetRadius(radius / scale);
    }
}

void RadarPowerup::Setup(int hiddenObjLayer) {
    EnsureParts();
    contactFilter_ = engine::ContactFilter2D::NoFilter();
    contactFilter_.SetLayerMask(1 << hiddenObjLayer);
}

void RadarPowerup::Scan(engine::Vec3 position, std::function<void()> onScanEnd) {
    EnsureParts();
    onScanEnd_ = std::move(onScanEnd);
    transform().SetPosition(position);
    timerScan_ = 0;
    radarSprite_->SetColor(engine::Color::White());
    radarSprite_->SetEnabled(true);
    phase_ = Phase::Scanning;
}

void RadarPowerup::StopScan() {
    EnsureParts();
    phase_ = Phase::Disabled;
    radarSprite_->SetEnabled(false);
    // Taken out of the field before it is called, so the callback may start a new scan with its
    // own callback, and a second StopScan doesn't fire it again.
    auto onScanEnd = std::move(onScanEnd_);
    onScanEnd_ = nullptr;
    if (onScanEnd) onScanEnd();
}

void RadarPowerup::Update() {
    if (phase_ == Phase::Disabled) return;
    const float dt = world().time().deltaTime();
    transform().SetLocalRotation(transform().localRotation() + kDegreesPerSecond * dt);

    results_.clear();
    if (auto* physics = engine::Physics2D::CurrentOrNull()) {
        physics->OverlapCollider(*scanCollider_, contactFilter_, results_);
        if (results_.size() > kMaxResults) results_.resize(kMaxResults);
    }
    for (auto* collider : results_) {
        auto* hidden = collider->GetComponent<HiddenObject>();
        // Runs in every frame of overlap, fade-out included, so a mark lasts kMarkSeconds from the
        // last frame the disc touched the object.
        if (hidden && hidden->CanBeHinted()) hidden->ActivateRadarMark(kMarkSeconds);
    }

    if (phase_ == Phase::Scanning) {
        timerScan_ += dt;
        if (timerScan_ >= scanTotalTime) phase_ = Phase::FadeOut;
    } else {
        engine::Color c = radarSprite_->color();
        // Fading ends at an alpha of 0.1, not 0: from 1 at 3 per second that takes about 0.3
        // seconds.
        if (c.a > 0.1f) {
            c.a = std::max(0.0f, c.a - kFadePerSecond * dt);
            radarSprite_->SetColor(c);
        } else {
            StopScan();
        }
    }
}

}  // namespace qm
