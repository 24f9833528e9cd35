/*
 * Asks a geolocation service for the player's country and hands the answer to a handler on the
 * main thread. GetUserCountryAsync sends the request and makes a persistent object whose task
 * polls, frame by frame, a Reply that it shares with the SDK callback. The callback only stores
 * the body under the lock; parsing and the handler call happen in the task. When an answer or the
 * deadline comes, the task calls the handler and destroys its object.
 */
#include "analytics/LocationUtils.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/GeolocationService.h"
#include "sdk/Services.h"

namespace qm {

namespace {

// Filled by the SDK's worker thread, read by the main thread.
struct Reply {
    std::mutex mutex;
    // Set together with body under one lock, so whoever sees done as true also sees the whole
    // body.
    bool done = false;
    std::string body;
    bool Done() {
        std::lock_guard lock(mutex);
        return done;
    }
};

// Waits for the reply or the time-out on the main thread, then goes.
class CountryRequest : public engine::Component {
  public:
    void Begin(std::shared_ptr<Reply> reply, LocationUtils::Handler handler) {
        StartTask(Wait(*this, std::move(reply), std::move(handler)), "country lookup");
    }

  private:
    static engine::Task Wait(CountryRequest& self, std::shared_ptr<Reply> reply,
                             LocationUtils::Handler handler) {
        // An absolute moment: begun at 12.5 s, the wait ends on the first frame at or past 15.5 s.
        double deadline =
            self.world().time().realtimeSinceStartupAsDouble() + LocationUtils::kTimeoutSeconds;
        // Frame by frame: the reply is filled from another thread.
        while (!reply->Done() && self.world().time().realtimeSinceStartupAsDouble() < deadline)
            co_await engine::NextFrame{};
        std::optional<LocationUtils::IpApiData> data;
        // Asked again rather than inferred from the loop, so an answer that arrives just as the
        // deadline passes is still used. Done() must return before the lock below is taken,
        // because it locks the same non-recursive mutex.
        if (reply->Done()) {
            std::lock_guard lock(reply->mutex);
            data = LocationUtils::Parse(reply->body);
            if (!data) engine::Log::Error("country lookup: the answer holds no countryCode");
        } else {
            engine::Log::Warning("country lookup timed out after {} s",
                                 LocationUtils::kTimeoutSeconds);
        }
        if (handler) engine::Guarded("country lookup handler", [&] { handler(data); });
        // Last step, since the task runs on this object's component.
        engine::GameObject::Destroy(&self.gameObject());
    }
};

}  // namespace

std::optional<LocationUtils::IpApiData> LocationUtils::Parse(const std::string& body) {
    // With exceptions switched off, malformed or empty text gives a discarded value instead of a
    // throw. {"countryCode":"DE"} yields DE, while [] yields nothing.
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto code = doc.find("countryCode");
    // The type check keeps get<std::string>() from throwing on a number or null.
    if (code == doc.end() || !code->is_string()) return std::nullopt;
    return IpApiData{code->get<std::string>()};
}

void LocationUtils::GetUserCountryAsync(Handler onGetDataHandler) {
    // Shared ownership lets the callback write safely even after the waiting task has ended.
    auto reply = std::make_shared<Reply>();
    // A late answer lands in the shared reply, which nobody reads any more.
    sdk::Services::Get().geolocation().Get(kEndpoint, [reply](const std::string& body) {
        std::lock_guard lock(reply->mutex);
        reply->body = body;
        reply->done = true;
    });
    auto* object = engine::GameObject::Create("LocationUtilsRequest");
    object->MarkPersistent();
    object->AddComponent<CountryRequest>()->Begin(std::move(reply), std::move(onGetDataHandler));
}

}  // namespace qm
