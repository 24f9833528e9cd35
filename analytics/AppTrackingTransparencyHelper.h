#pragma once
#include <functional>

namespace qm {

// Supplies the advertising-tracking consent status. This platform has no authorisation prompt,
// so the answer is 0 (not determined), given at once.
class AppTrackingTransparencyHelper {
  public:
    using StatusCallback = std::function<void(int status)>;
    static constexpr int kStatusNotDetermined = 0;

    static void Init(StatusCallback onTrackingStatusReceived);
    static void AuthorizationTrackingReceived(int status);
    static void ResetForTests();
};

}  // namespace qm
