/*
 * Sweeps a line with a trail across a picture and reports when it passes a target. SetPicture
 * fixes the centre and the line's width, Setup then scales the line and trail, and Scan places the
 * line at one edge and sets the direction that Update follows. Update moves the line, raises the
 * hit event once the target is passed, and calls StopScan at the far bound, which hands the
 * finished direction to the callback.
 */
#include "game/ScannerEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailEffect.h"
#include "game/GameSkin.h"
#include "game/HiddenObject.h"

namespace qm {

namespace {
constexpr int kLineOrder = 900;
}  // namespace

void ScannerEffect::EnsureParts() {
    if (scanLine_) return;
    startPos_ = transform().position();
    scanLine_ = engine::GameObject::Create("ScanLine", &gameObject());
    trail_ = scanLine_->AddComponent<engine::TrailEffect>();
    engine::TrailEffect::Settings trail;
    trail.time = 0.4f;
    trail.startWidth = 0.5f;
    trail.startColor = {0.5f, 0.9f, 1, 0.7f};
    trail.endColor = {0.5f, 0.9f, 1, 0};
    trail_->SetSettings(trail);
    trail_->SetSortingOrder(kLineOrder);
    trail_->SetEmitting(false);
    scanLineSprite_ = engine::GameObject::Create("ScanLineSprite", scanLine_);
    auto* line = scanLineSprite_->AddComponent<engine::SpriteRenderer>();
    line->SetSprite(GameSkinSprite("scanner_line"));
    line->SetSortingOrder(kLineOrder + 1);
    scanLineSprite_->SetActive(false);
}

void ScannerEffect::SetPicture(engine::SpriteRenderer* picture) {
    EnsureParts();
    picture_ = picture;
    startPos_ = transform().position();
    // The line spans the picture's width.
    auto* line = scanLineSprite_->GetComponent<engine::SpriteRenderer>();
    if (picture_ && line && line->sprite() && line->sprite()->worldSize().x > 0) {
        // The width is set as an absolute scale: a picture 12 units wide over a line sprite 3
        // units wide gives 4.
        const float width = picture_->bounds().width / line->sprite()->worldSize().x;
        scanLineSprite_->transform().SetLocalScale({width, 1, 1});
    }
}

// Multiplies the current values, so calls add up: 2 and then 2 again gives 4 times the size.
// SetPicture overwrites the line's scale when it fits the width, so Setup belongs after it.
void ScannerEffect::Setup(float scale) {
    EnsureParts();
    engine::Vec3 s = scanLineSprite_->transform().localScale();
    scanLineSprite_->transform().SetLocalScale({s.x * scale, s.y * scale, s.z});
    auto settings = trail_->settings();
    settings.startWidth *= scale;
    settings.endWidth *= scale;
    trail_->SetSettings(settings);
}

float ScannerEffect::HalfHeight() const { return picture_ ? picture_->bounds().height / 2 : 0; }
float ScannerEffect::TopBound() const { return startPos_.y + HalfHeight() + paddingY; }
float ScannerEffect::BottomBound() const { return startPos_.y - HalfHeight() - paddingY; }
float ScannerEffect::lineY() const { return scanLine_ ? scanLine_->transform().position().y : startPos_.y; }

void ScannerEffect::Scan(Direction direction, HiddenObject* objectToShow, std::function<void(Direction)> onReachBound) {
    EnsureParts();
    target_ = objectToShow;
    direction_ = direction;
    scanLineSprite_->SetActive(true);
    trail_->SetEmitting(false);
    trail_->Clear();
    const float d = static_cast<float>(static_cast<int>(direction));
    // The line starts at the edge opposite its direction and without the padding. For a centre at
    // 0 and a picture 10 high, Up runs from -5 to the top bound at 5.2, and Down from 5 to -5.2.
    scanLine_->transform().SetPosition({startPos_.x, startPos_.y - d * HalfHeight(), startPos_.z});
    onReachBound_ = std::move(onReachBound);
    StartTask(EnableTrailNextFrame(), "ScannerTrail");
}

engine::Task ScannerEffect::EnableTrailNextFrame() {
    // The jump to the start point leaves no trail.
    co_await engine::NextFrame{};
    // The scan may have been stopped during the frame's wait, and the trail must then stay off.
    if (direction_ != Direction::None) trail_->SetEmitting(true);
}

void ScannerEffect::StopScan() {
    EnsureParts();
    // Kept for the callback, because the field is cleared first. With both fields already reset,
    // the callback can start the next sweep, for example in the other direction.
    const Direction previous = direction_;
    direction_ = Direction::None;
    scanLineSprite_->SetActive(false);
    trail_->SetEmitting(false);
    auto onReachBound = std::move(onReachBound_);
    onReachBound_ = nullptr;
    if (onReachBound) onReachBound(previous);
}

void ScannerEffect::Update() {
    if (direction_ == Direction::None) return;
    const float d = static_cast<float>(static_cast<int>(direction_));
    engine::Vec3 p = scanLine_->transform().position();
    // The step is per frame and not scaled by delta time, so the sweep's speed follows the frame
    // rate: 0.12 a frame is 7.2 units a second at 60 frames.
    p.y += verticalSpeed * d;
    scanLine_->transform().SetPosition(p);
    if (HiddenObject* target = target_.get()) {
        const float targetY = target->transform().position().y;
        // Compares by direction instead of testing for equality, since a step can jump over the
        // target's exact height.
        const bool passed = direction_ == Direction::Up ? p.y >= targetY : p.y <= targetY;
        if (passed) {
            // Cleared before the event, so the target is reported once per scan even though the
            // line stays past it.
            target_.reset();
            onScanHitHiddenObj(*target);
        }
    }
    const bool atBound = direction_ == Direction::Up ? p.y >= TopBound() : p.y <= BottomBound();
    if (atBound) StopScan();
}

}  // namespace qm
