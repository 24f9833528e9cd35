/*
 * Places a mark at a world point with a bar below it that shrinks over the duration, then calls
 * back and destroys itself. Create only builds the parts; Show starts a tween that draws the bar
 * and a separate timed task that ends the mark.
 */
#include "game/WrongMark.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/GameSkin.h"

namespace qm {

WrongMark* WrongMark::Create(engine::Vec3 worldPoint, int sortingOrder, engine::GameObject* parent) {
    auto* object = engine::GameObject::Create("WrongMark", parent);
    object->transform().SetPosition(worldPoint);
    auto* mark = object->AddComponent<WrongMark>();
    mark->EnsureParts();
    // The parts' own small orders are kept as offsets: with 10 passed in, the bar's back gets 11
    // and its fill 12.
    for (auto* renderer : object->GetComponentsInChildren<engine::SpriteRenderer>(true))
        renderer->SetSortingOrder(sortingOrder + renderer->sortingOrder());
    return mark;
}

void WrongMark::EnsureParts() {
    if (bar_) return;
    gameObject().AddComponent<engine::SpriteRenderer>()->SetSprite(GameSkinSprite("wrong_mark"));
    auto* back = engine::GameObject::Create("CountdownBack", &gameObject());
    back->transform().SetLocalPosition({0, -0.75f, 0});
    auto* backRenderer = back->AddComponent<engine::SpriteRenderer>();
    backRenderer->SetSprite(GameSkinSprite("countdown_bar_back"));
    backRenderer->SetSortingOrder(1);
    auto* bar = engine::GameObject::Create("CountdownBar", &gameObject());
    bar->transform().SetLocalPosition({0, -0.75f, 0});
    bar_ = bar->AddComponent<engine::SpriteRenderer>();
    bar_->SetSprite(GameSkinSprite("countdown_bar_fill"));
    bar_->SetSortingOrder(2);
    if (const auto& s = bar_->sprite()) barWidth_ = s->worldSize().x;
}

void WrongMark::SetFill(float fill) {
    fill_ = fill;
    // The bar empties towards its left end.
    bar_->transform().SetLocalScale({fill, 1, 1});
    // Scaling shrinks a centred sprite about its middle, so the bar shifts left by half the lost
    // width: at width 2 and fill 0.25 it moves to -0.75 and spans -1 to -0.5, its left end still
    // at -1.
    bar_->transform().SetLocalPosition({-(1 - fill) * barWidth_ / 2, -0.75f, 0});
}

void WrongMark::Show(std::function<void()> onEnd) {
    EnsureParts();
    onEnd_ = std::move(onEnd);
    SetFill(fill_);
    engine::Tween::To([this] { return fill_; }, [this](float v) { SetFill(v); }, 0.0f, duration)
        .SetEase(engine::EaseType::linear)
        .SetTarget(this);
    StartTask(Countdown(), "WrongMark");
}

engine::Task WrongMark::Countdown() {
    co_await engine::WaitSeconds{duration};
    // The callback runs while the mark still exists.
    if (onEnd_) onEnd_();
    engine::GameObject::Destroy(&gameObject());
}

}  // namespace qm
