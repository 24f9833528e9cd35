/*
 * Passes test device ids and ad inspector requests on to the Mobile Ads SDK and brings the
 * inspector's answer back to the main thread.
 */
#include "ads/MobileAdsSdkControls.h"

#include "analytics/MainThreadDispatcher.h"
#include "sdk/MobileAds.h"

namespace qm {

void MobileAdsSdkControls::SetTestDeviceIds(const std::vector<std::string>& deviceIds) {
    // Read, changed and written back whole, so the other request settings keep their values.
    sdk::RequestConfiguration configuration = sdk::MobileAds::GetRequestConfiguration();
    configuration.testDeviceIds = deviceIds;
    sdk::MobileAds::SetRequestConfiguration(std::move(configuration));
}

void MobileAdsSdkControls::OpenAdInspector(std::function<void(std::optional<std::string> error)> closed) {
    sdk::MobileAds::OpenAdInspector([closed = std::move(closed)](const std::optional<sdk::AdInspectorError>& error) {
        std::optional<std::string> message;
        // Copied out here because the posted task may run after the SDK's error object is gone.
        if (error) message = error->message;
        // The SDK answers on its thread; the game hears it on the main thread.
        MainThreadDispatcher::Post([closed, message] {
            if (closed) closed(message);
        });
    });
}

}  // namespace qm
