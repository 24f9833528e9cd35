/*
 * Waits until FirebaseManager reports readiness, then registers for the token, for messages and
 * for the permission outcome. Awake runs Setup at once when analytics is ready and otherwise from
 * the ready event. Each messaging callback only posts a job to MainThreadDispatcher, so token_ and
 * the handlers are touched on the main thread. The success flag is static and outlives the
 * component.
 */
#include "analytics/FirebaseCloudMessagingHelper.h"

#include "analytics/FirebaseManager.h"
#include "analytics/MainThreadDispatcher.h"
#include "analytics/MainThreadPump.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "sdk/Services.h"

namespace qm {

namespace {
bool& InitSuccess() {
    static bool success = false;
    return success;
}
}  // namespace

bool FirebaseCloudMessagingHelper::initSuccess() {
    return InitSuccess();
}
void FirebaseCloudMessagingHelper::ResetForTests() {
    InitSuccess() = false;
}

void FirebaseCloudMessagingHelper::Awake() {
    if (FirebaseManager::FirebaseReady()) {
        Setup(true);
        return;
    }
    ready_ = FirebaseManager::handleOnReady().Connect([this](engine::Object*, bool ready) {
        // One answer is enough; disconnecting first keeps a later event from registering the
        // messaging callbacks a second time.
        ready_.Disconnect();
        Setup(ready);
    });
}

void FirebaseCloudMessagingHelper::Setup(bool isReady) {
    // Recorded before the early return, so a failed check overwrites an earlier success.
    InitSuccess() = isReady;
    if (!isReady) return;
    MainThreadPump::Ensure();
    auto& messaging = sdk::Services::Get().messaging();
    // The SDK calls back on its own thread; the game hears of it on the main thread.
    messaging.OnTokenReceived([](const std::string&) {
        MainThreadDispatcher::Post([] { engine::Log::Info("Received Registration Token"); });
    });
    messaging.OnMessageReceived([](const sdk::PushMessage& m) {
        MainThreadDispatcher::Post(
            [from = m.from] { engine::Log::Info("Received a new message from: {}", from); });
    });
    // The token arrives on the SDK's thread; it is stored on the main thread, while this still
    // lives.
    engine::Ref<FirebaseCloudMessagingHelper> self(this);
    messaging.GetTokenAsync([self](const std::string& token) {
        // The reference is resolved inside the posted job, not in the callback, so the check and
        // the write to token_ happen on the same thread.
        MainThreadDispatcher::Post([self, token] {
            if (auto* helper = self.get()) helper->token_ = token;
        });
    });
    engine::Log::Info("Firebase Messaging Initialized");
    messaging.RequestPermissionAsync([](const sdk::PermissionOutcome& outcome) {
        MainThreadDispatcher::Post([outcome] {
            for (const auto& line : DescribePermissionOutcome(outcome)) engine::Log::Info(line);
        });
    });
}

std::vector<std::string> FirebaseCloudMessagingHelper::DescribePermissionOutcome(
    const sdk::PermissionOutcome& o) {
    const std::string operation = "RequestPermissionAsync";
    switch (o.status) {
        case sdk::PermissionOutcome::Status::Canceled:
            return {operation + " canceled."};
        case sdk::PermissionOutcome::Status::Completed:
            return {operation + " completed"};
        case sdk::PermissionOutcome::Status::Faulted: {
            std::vector<std::string> lines{operation + " encounted an error."};
            for (const auto& e : o.errors) {
                // An error code X with message M gives "Error.X: M"; without a code the line is M
                // alone.
                std::string prefix =
                    e.messagingError.empty() ? "" : fmt::format("Error.{}: ", e.messagingError);
                lines.push_back(prefix + e.message);
            }
            return lines;
        }
    }
    // Reached only by a status value outside the three cases.
    return {};
}

void FirebaseCloudMessagingHelper::CopyFCMToken() const {
    // Before the token has arrived, token_ is empty and that is what gets copied.
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->application().SetClipboard(token_);
}

void FirebaseCloudMessagingHelper::SubscribeOnMainThread(
    std::function<void(const sdk::PushMessage&)> handler) {
    if (!handler) return;
    MainThreadPump::Ensure();
    sdk::Services::Get().messaging().OnMessageReceived(
        [handler = std::move(handler)](const sdk::PushMessage& m) {
            // The job holds its own copies of handler and message, as it can run after the
            // callback, and its reference m, are gone.
            MainThreadDispatcher::Post([handler, m] { handler(m); });
        });
}

}  // namespace qm
