/*
 * Runs one hidden object from placement to being found. Setup places it and hands its sprite,
 * collider size and draw order to the parts, which are built once and then switched on and off
 * rather than recreated. A press goes through OnClick, which either forwards it in edit mode or
 * marks the object found, starts the ring's tween and hides the hint and the radar mark. Update
 * only counts down the radar mark's remaining time.
 */
#include "game/HiddenObject.h"

#include <algorithm>

#include "data/PictureData.h"
#include "data/StageResLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/GameSkin.h"
#include "game/PuzzleItemLayer.h"

namespace qm {

namespace {

engine::SpriteRenderer* AddSpriteChild(engine::GameObject& parent, const char* name, const char* skinSprite) {
    auto* child = engine::GameObject::Create(name, &parent);
    auto* renderer = child->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(GameSkinSprite(skinSprite));
    return renderer;
}

}  // namespace

void HiddenObject::Awake() { EnsureParts(); }

// Made on first need: a scene's builder sets objects up before their hooks run.
void HiddenObject::EnsureParts() {
    // The sprite renderer stands for the whole set of parts: once it exists, later calls return at
    // once, so Awake, Setup and the toggles can come in any order without adding parts twice.
    if (spriteRender_) return;
    gameObject().SetLayer(PuzzleItemLayer());
    spriteRender_ = gameObject().AddComponent<engine::SpriteRenderer>();
    collider_ = gameObject().AddComponent<engine::BoxCollider2D>();

    foundCircle_ = AddSpriteChild(gameObject(), "FoundCircle", "found_ring");
    foundCircle_->gameObject().SetActive(false);

    fxHint_ = engine::GameObject::Create("FxHint", &gameObject());
    auto* sparkles = fxHint_->AddComponent<engine::ParticleEffect>();
    engine::ParticleEffect::Settings settings;
    settings.sprite = GameSkinSprite("star_full");
    settings.emissionRate = 14;
    settings.minSpeed = 0.6f;
    settings.maxSpeed = 1.2f;
    settings.startSize = 0.35f;
    settings.startColor = {1, 0.9f, 0.4f, 1};
    settings.playOnAwake = true;
    sparkles->SetSettings(settings);
    fxHint_->SetActive(false);

    radarMark_ = &AddSpriteChild(gameObject(), "RadarMark", "radar_disc")->gameObject();
    radarMark_->transform().SetLocalScale({0.4f, 0.4f, 1});
    radarMark_->SetActive(false);
}

void HiddenObject::Setup(const PictureData& picData, const HiddenObjectData& objData, int drawOrder) {
    Setup(objData, StageResLoader::LoadHiddenObjSprite(picData.story_id, picData.order_in_story, objData.sprite_name),
          drawOrder);
}

void HiddenObject::Setup(const HiddenObjectData& objData, std::shared_ptr<const engine::Sprite> sprite,
                         int drawOrder) {
    EnsureParts();
    objData_ = objData;
    transform().SetLocalPosition({objData.x, objData.y, 0});
    transform().SetLocalScale(objData.GetScale());
    // The collider covers the sprite; the transform's scale stretches both alike.
    collider_->SetSize(sprite ? sprite->worldSize() : engine::Vec2{0, 0});
    // The sprite is handed over last because the collider size above still reads it. A null sprite
    // gives the collider a size of zero.
    spriteRender_->SetSprite(std::move(sprite));
    spriteRender_->SetSortingOrder(drawOrder);
    // The ring, hint and mark draw above the object itself.
    foundCircle_->SetSortingOrder(drawOrder);
    if (auto* fx = fxHint_->GetComponent<engine::ParticleEffect>()) fx->SetSortingOrder(drawOrder);
    if (auto* mark = radarMark_->GetComponent<engine::SpriteRenderer>()) mark->SetSortingOrder(drawOrder);
}

void HiddenObject::OnClick() {
    EnsureParts();
    // Edit mode comes before the found check, so an object can be pressed again and again there
    // and its found state never changes.
    if (isEditMode_) {
        onClick(*this, objData_);
        return;
    }
    if (isFound_) return;
    // Set before the ring starts to fill, so a second press during the animation returns above and
    // CanBeHinted is false at once.
    isFound_ = true;
    collider_->SetEnabled(false);
    foundCircle_->gameObject().SetActive(true);
    SetRingFill(0);
    // The tween runs from the current fill, just set to 0, up to 1, and each step goes through
    // SetRingFill so that scale and opacity stay in step.
    engine::Tween::To([this] { return ringFill_; }, [this](float v) { SetRingFill(v); }, 1.0f, kFoundRingFillSeconds)
        .SetTarget(this);
    ToggleHintCircle(false);
    ToggleRadarMark(false);
}

void HiddenObject::SetRingFill(float fill) {
    ringFill_ = std::clamp(fill, 0.0f, 1.0f);
    // The ring grows in and turns opaque as it fills.
    const float scale = 0.6f + 0.4f * ringFill_;
    // A fill of 0 gives scale 0.6 and full transparency, 0.5 gives scale 0.8 at half opacity, and
    // 1 gives full size and full opacity.
    foundCircle_->transform().SetLocalScale({scale, scale, 1});
    foundCircle_->SetColor(engine::Color::White().WithAlpha(ringFill_));
}

// Before the parts exist this answers false instead of building them, which keeps the query const.
bool HiddenObject::IsHintShowing() const { return fxHint_ && fxHint_->activeSelf(); }

void HiddenObject::ToggleHintCircle(bool active) {
    EnsureParts();
    fxHint_->SetActive(active);
}

void HiddenObject::ToggleRadarMark(bool active) {
    EnsureParts();
    radarMark_->SetActive(active);
    // Hiding drops the time left, so a mark shown again without a duration goes out on the next
    // Update.
    if (!active) countdownRadar_ = 0;
}

bool HiddenObject::IsRadarMarkShowing() const { return radarMark_ && radarMark_->activeSelf(); }

void HiddenObject::ActivateRadarMark(float duration) {
    EnsureParts();
    radarMark_->SetActive(true);
    // Replaces the time left instead of adding to it: with 2 seconds to go, a call with 6 leaves
    // 6, not 8.
    countdownRadar_ = duration;
}

void HiddenObject::Update() {
    if (!radarMark_ || !radarMark_->activeSelf()) return;
    countdownRadar_ -= world().time().deltaTime();
    if (countdownRadar_ <= 0) ToggleRadarMark(false);
}

void HiddenObject::OnDestroy() { onDestroy(*this); }

}  // namespace qm
