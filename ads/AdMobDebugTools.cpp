/*
 * Opens the ad inspector through the currently connected SDK controls, or logs a warning and
 * returns when none are connected.
 */
#include "ads/AdMobDebugTools.h"

#include "ads/AdMobSdkControls.h"
#include "engine/core/Log.h"

namespace qm {

void AdInspectorWrapper::OpenAdInspector() {
    IAdMobSdkControls* sdk = AdMobSdkControls::Current();
    if (!sdk) {
        engine::Log::Warning("AdMob SDK not connected; no ad inspector to open");
        return;
    }
    sdk->OpenAdInspector([](std::optional<std::string> error) {
        if (error) engine::Log::Error("Ad inspector closed with an error: {}", *error);
    });
}

}  // namespace qm
