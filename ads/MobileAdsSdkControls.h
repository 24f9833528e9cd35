#pragma once
#include "ads/AdMobSdkControls.h"

namespace qm {

// The game's direct SDK calls, answered by the Mobile Ads stand-in. The AdMob adapter connects
// it when it starts.
class MobileAdsSdkControls : public IAdMobSdkControls {
public:
    void SetTestDeviceIds(const std::vector<std::string>& deviceIds) override;
    void OpenAdInspector(std::function<void(std::optional<std::string> error)> closed) override;
};

}  // namespace qm
