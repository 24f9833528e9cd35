#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qm::sdk {

class AnalyticsService;
class AttributionService;
class GeolocationService;
class InstallationsService;
class MessagingService;
class RemoteConfigService;
class StoreReviewService;

// The outside services of one process. Tests start from fresh ones with ResetForTests, which
// also stops every worker thread of the old ones.
class Services {
  public:
    static Services& Get();
    static void ResetForTests();

    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    AnalyticsService& analytics() { return *analytics_; }
    AttributionService& attribution() { return *attribution_; }
    GeolocationService& geolocation() { return *geolocation_; }
    InstallationsService& installations() { return *installations_; }
    MessagingService& messaging() { return *messaging_; }
    RemoteConfigService& remoteConfig() { return *remoteConfig_; }
    StoreReviewService& storeReview() { return *storeReview_; }

  private:
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<AttributionService> attribution_;
    std::unique_ptr<GeolocationService> geolocation_;
    std::unique_ptr<InstallationsService> installations_;
    std::unique_ptr<MessagingService> messaging_;
    std::unique_ptr<RemoteConfigService> remoteConfig_;
    std::unique_ptr<StoreReviewService> storeReview_;
};

// The app's hook for "--push key=value" options: they become the launch notification's data.
void ApplyLaunchPushOptions(const std::vector<std::pair<std::string, std::string>>& push);
// The app's hook for "--remote-config URL" (already checked by the command line; empty = none).
void ApplyRemoteConfigOption(const std::string& url);

}  // namespace qm::sdk
