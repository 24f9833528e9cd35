#pragma once
#include <functional>
#include <optional>
#include <string>

namespace qm {

// Looks up the player's country with a geolocation web service, giving up after 3 s.
class LocationUtils {
  public:
    struct IpApiData {
        std::string countryCode;
    };
    using Handler = std::function<void(const std::optional<IpApiData>& data)>;

    static constexpr const char* kEndpoint = "http://ip-api.com/json";
    static constexpr double kTimeoutSeconds = 3.0;

    // Calls onGetDataHandler once on the main thread: with the answer, or with nothing when none
    // came within the time-out (a later answer is ignored) or it could not be read.
    static void GetUserCountryAsync(Handler onGetDataHandler);

    // Reads countryCode from the service's JSON body; nothing when it is not there.
    static std::optional<IpApiData> Parse(const std::string& body);
};

}  // namespace qm
