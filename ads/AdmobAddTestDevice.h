#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace qm {

// Registers this device as an AdMob test device from the identifier stored under
// "admob_device_id"; a debug screen offers an input field to enter it.
class AdmobAddTestDevice : public engine::Component {
public:
    static constexpr const char* kDeviceIdKey = "admob_device_id";

    // The object holding the identifier's text input; may stay empty.
    engine::Ref<engine::GameObject> inputField;
    bool initOnStart = false;

    // Sets the request configuration to the stored test device; nothing when none is stored.
    static void Init();
    void ToggleDeviceIdInputField(bool active);
    // Stores the identifier, applies it and hides the input field.
    void OnDeviceIdInput(const std::string& id);

    void Start() override;
};

}  // namespace qm
