/*
 * Shows a coloured message and plays its one-time exit: Show sets the text and starts Play, which
 * destroys the whole object at the end.
 */
#include "endless/TextEffectDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm {

void TextEffectDisplay::Show(const std::string& msg, bool isIncrease) {
    if (text) {
        text->SetText(msg);
        text->SetColor(isIncrease ? increaseColor : decreaseColor);
    }
    StartTask(Play(), "Text effect");
}

engine::Task TextEffectDisplay::Play() {
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        const engine::Vec2 at = rect->anchoredPosition();
        engine::Tween::AnchorMove(*rect, {at.x, at.y + rise}, kRiseSeconds).SetTarget(this);
    }
    // The tweens run beside this task, so the waits set the timing: the fade starts at 0.5 s and
    // the object goes at 0.85 s.
    co_await engine::WaitSeconds{kRiseSeconds + kHoldSeconds};
    if (text) engine::Tween::Fade(*text, 0, kFadeSeconds).SetTarget(this);
    co_await engine::WaitSeconds{kFadeSeconds};
    engine::GameObject::Destroy(&gameObject());
}

}  // namespace qm
