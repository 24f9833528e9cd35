#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// The two calls the game makes on the AdMob SDK itself, outside any ad: the request
// configuration's test devices and the ad inspector. The SDK stand-in answers them once it is
// connected; until then each call is logged and does nothing.
class IAdMobSdkControls {
public:
    virtual ~IAdMobSdkControls() = default;
    // Replaces the request configuration's test-device list.
    virtual void SetTestDeviceIds(const std::vector<std::string>& deviceIds) = 0;
    // Opens the ad inspector; `closed` gets the error it closed with, if any, on the main thread.
    virtual void OpenAdInspector(std::function<void(std::optional<std::string> error)> closed) = 0;
};

struct AdMobSdkControls {
    // The connected SDK of the running engine, or null.
    static IAdMobSdkControls* Current();
    static void Connect(std::shared_ptr<IAdMobSdkControls> controls);
};

}  // namespace qm
