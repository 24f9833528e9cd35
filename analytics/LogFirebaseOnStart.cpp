/*
 * Start sends eventName once, either as a screen name together with screenClass or as a plain
 * event.
 */
#include "analytics/LogFirebaseOnStart.h"

#include "analytics/FirebaseManager.h"

namespace qm {

void LogFirebaseOnStart::Start() {
    if (m_Type == Type::ScreenName)
        FirebaseManager::LogScreenView(eventName, screenClass);
    else
        FirebaseManager::LogEvent(eventName);
}

}  // namespace qm
