/*
 * Replies to a request with a scripted body after a set latency, or not at all.
 */
#include "sdk/GeolocationService.h"

#include "engine/core/Log.h"

namespace qm::sdk {

GeolocationService::GeolocationService() : worker_("geolocation") {}

void GeolocationService::Get(const std::string& url,
                             std::function<void(const std::string& body)> done) {
    // Tests whether a body was set, not its text: an empty string still counts as an answer.
    if (!settings_.answerBody) {
        engine::Log::Info("geolocation: no network, GET {} stays unanswered", url);
        return;
    }
    worker_.Post(
        [done = std::move(done), body = *settings_.answerBody] {
            if (done) done(body);
        },
        settings_.latency);
}

}  // namespace qm::sdk
