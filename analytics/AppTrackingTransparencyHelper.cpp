/*
 * Keeps one process-wide callback and hands it the consent status; Init stores it and reports 0 to
 * it before returning.
 */
#include "analytics/AppTrackingTransparencyHelper.h"

#include "engine/core/Log.h"

namespace qm {

namespace {
AppTrackingTransparencyHelper::StatusCallback& Stored() {
    static AppTrackingTransparencyHelper::StatusCallback callback;
    return callback;
}
}  // namespace

void AppTrackingTransparencyHelper::Init(StatusCallback onTrackingStatusReceived) {
    Stored() = std::move(onTrackingStatusReceived);
    AuthorizationTrackingReceived(kStatusNotDetermined);
}

void AppTrackingTransparencyHelper::AuthorizationTrackingReceived(int status) {
    engine::Log::Info("Tracking status received: {}", status);
    // With no callback stored, as before Init or after a reset, the status is only logged.
    if (Stored()) Stored()(status);
}

void AppTrackingTransparencyHelper::ResetForTests() {
    Stored() = nullptr;
}

}  // namespace qm
