/*
 * Picks one of two DebugManager queries by mode and sets the object's active state from the
 * answer.
 */
#include "analytics/DebugSwitchActive.h"

#include "analytics/DebugManager.h"
#include "engine/core/GameObject.h"

namespace qm {

bool DebugSwitchActive::CheckCanShow() {
    bool show = mode_ == Modes::ShowInDebugBuild ? DebugManager::IsDevelopmentBuild()
                                                 : DebugManager::IsDebugMode();
    gameObject().SetActive(show);
    return show;
}

}  // namespace qm
