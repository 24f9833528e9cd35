/*
 * Decides whether a tap on a card goes through, and shows or hides parts of a card.
 */
#include "story/CardTap.h"

#include "analytics/DebugManager.h"
#include "analytics/ToastMessage.h"
#include "engine/core/GameObject.h"
#include "framework/Manager.h"
#include "menus/PopupData.h"
#include "story/StorySkin.h"

namespace qm {

namespace {
constexpr float kToastSeconds = 5;
}  // namespace

bool CardTapGoesThrough(bool unlocked, const char* popupScene, const std::string& message,
                        const char* debugToast) {
    // Played before the decision, so a refused tap is heard too.
    story_skin::PlayTap();
    const bool debug = DebugManager::IsDebugMode();
    if (!unlocked && !debug) {
        Manager::Add(popupScene, PopupData(PopupType::OK, message));
        return false;
    }
    // Depends on debug mode alone, so the toast also appears for a card that is unlocked.
    if (debug) ToastMessage::ShowMessage(debugToast, kToastSeconds);
    return true;
}

void ShowPart(engine::Component* part, bool on) {
    if (part) part->gameObject().SetActive(on);
}

}  // namespace qm
