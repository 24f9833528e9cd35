/*
 * Passes a stored device identifier to the connected AdMob controls. Start and OnDeviceIdInput
 * both end up in Init, which reads the identifier back from the preferences, so storing it has to
 * come before applying it.
 */
#include "ads/AdmobAddTestDevice.h"

#include "ads/AdMobSdkControls.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace qm {

void AdmobAddTestDevice::Init() {
    const std::string id = engine::Engine::Current().prefs().GetString(kDeviceIdKey, "");
    if (id.empty()) return;
    if (IAdMobSdkControls* sdk = AdMobSdkControls::Current()) {
        sdk->SetTestDeviceIds({id});
    } else {
        engine::Log::Warning("AdMob SDK not connected; the test device is not set");
        return;
    }
    engine::Log::Info("Admob set test device Id: {}", id);
}

void AdmobAddTestDevice::ToggleDeviceIdInputField(bool active) {
    if (auto* field = inputField.get()) field->SetActive(active);
}

void AdmobAddTestDevice::OnDeviceIdInput(const std::string& id) {
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    prefs.SetString(kDeviceIdKey, id);
    // A failed save is logged and does not stop the identifier from being applied below.
    if (!prefs.Save()) engine::Log::Error("Could not save {}", kDeviceIdKey);
    Init();
    ToggleDeviceIdInputField(false);
}

void AdmobAddTestDevice::Start() {
    if (initOnStart) Init();
}

}  // namespace qm
