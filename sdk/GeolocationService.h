#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "sdk/WorkerThread.h"

namespace qm::sdk {

// Stand-in for a geolocation web service. There is no network here: unless a test scripts an
// answer, a request never completes, and the caller's own time-out decides.
class GeolocationService {
  public:
    struct Settings {
        std::optional<std::string> answerBody;  // JSON body of the answer; empty = no answer
        std::chrono::milliseconds latency{100};
    };

    GeolocationService();
    void Configure(Settings settings) { settings_ = std::move(settings); }

    // GET url; done(body) on the worker thread when (if ever) an answer arrives.
    void Get(const std::string& url, std::function<void(const std::string& body)> done);

  private:
    Settings settings_;
    WorkerThread worker_;  // last: joined before the rest goes
};

}  // namespace qm::sdk
