#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/MessagingService.h"

namespace qm {

// Registers for push messages once analytics is ready: token, incoming messages and the
// notification permission, whose outcome is reported on the main thread.
class FirebaseCloudMessagingHelper : public engine::Component {
  public:
    static bool initSuccess();
    const std::string& FCMtokenID() const { return token_; }
    // Copies the registration token to the clipboard.
    void CopyFCMToken() const;

    // Subscribes to incoming messages with delivery on the main thread (boot uses it).
    static void SubscribeOnMainThread(std::function<void(const sdk::PushMessage&)> handler);
    // The lines reporting a permission request's outcome.
    static std::vector<std::string> DescribePermissionOutcome(
        const sdk::PermissionOutcome& outcome);

    static void ResetForTests();

    void Awake() override;

  private:
    void Setup(bool isReady);

    std::string token_;
    engine::ScopedConnection ready_;
};

}  // namespace qm
