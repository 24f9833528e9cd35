/*
 * Shows how many of one item the player owns as two badges on a button, of which one is visible at
 * a time once the count has been set. Start reads the first amount from User, and later amounts
 * arrive through the acquire event, which is connected in OnEnable and dropped in OnDisable. Both
 * paths end in SetCounterText, which writes the number and picks the badge.
 */
#include "game/HintCounterBoard.h"

#include <string>

#include "data/User.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm {

namespace {

constexpr float kBadge = 64;

engine::GameObject* Badge(engine::GameObject& parent, const char* name, engine::Color color) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* rect = object->AddComponent<engine::RectTransform>();
    // Top right of the button.
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({kBadge, kBadge});
    // Shifts the badge left and down from the corner by a third of its size, 64 / 3 or about 21
    // units.
    rect->SetAnchoredPosition({-kBadge / 3, -kBadge / 3});
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    // The badge and its label take no raycasts, so a press on them can reach the button
    // underneath.
    image->SetRaycastTarget(false);
    return object;
}

engine::Text* Label(engine::GameObject& parent, const std::string& text) {
    auto* object = engine::GameObject::Create("Text", &parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    object->AddComponent<engine::RectTransform>()->Stretch();
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(40);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(engine::Color::White());
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

HintCounterBoard* HintCounterBoard::Create(engine::GameObject& button, int itemId) {
    auto* counter = button.AddComponent<HintCounterBoard>();
    // The id is set after the component has been added, so code that runs while it is being added
    // must not rely on it. The acquire handler reads the id only when an event arrives.
    counter->m_ItemID = itemId;
    counter->EnsureParts();
    return counter;
}

void HintCounterBoard::EnsureParts() {
    if (counterText_) return;
    counterBoard_ = Badge(gameObject(), "CounterBoard", {0.80f, 0.25f, 0.22f, 1});
    counterText_ = Label(*counterBoard_, "0");
    plusBtn_ = Badge(gameObject(), "PlusBtn", {0.30f, 0.65f, 0.30f, 1});
    Label(*plusBtn_, "+");
}

void HintCounterBoard::Start() { SetCounterText(User::GetItemOwnedAmount(m_ItemID)); }

void HintCounterBoard::OnEnable() {
    EnsureParts();
    itemAcquired_ = User::callbackOnItemAcquire().Connect([this](int itemId, int amount) {
        if (itemId == m_ItemID) SetCounterText(amount);
    });
}

// The handler captures this, so the connection must not outlive the enabled state.
void HintCounterBoard::OnDisable() { itemAcquired_.Disconnect(); }

void HintCounterBoard::SetCounterText(int amount) {
    EnsureParts();
    counterText_->SetText(std::to_string(amount));
    // The badge is chosen by what User reports now, not by the amount passed in, which only sets
    // the text.
    const bool ownsSome = User::GetItemOwnedAmount(m_ItemID) > 0;
    plusBtn_->SetActive(!ownsSome);
    counterBoard_->SetActive(ownsSome);
}

}  // namespace qm
