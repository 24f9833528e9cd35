#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "sdk/AdSource.h"
#include "sdk/MobileAdsTypes.h"

namespace qm::sdk {

// Stand-in for the Google Mobile Ads SDK's entry point. The app hands in where ads come from
// before it initialises:
//
//   MobileAds::UseSource(MakeAdSource(options));
//   MobileAds::Initialize([](const InitializationStatus& status) { ... });
//
// Loads go to that source; every load answer and every full-screen event of an ad is
// delivered on the SDK's own worker thread, as the real SDK does. Without a source every
// load fails with an internal error.
class MobileAds {
public:
    static void UseSource(std::unique_ptr<AdSource> source);
    // The completion runs on the SDK's worker thread.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();
    static void SetRequestConfiguration(RequestConfiguration configuration);
    static RequestConfiguration GetRequestConfiguration();
    // The stand-in has no inspector screen: the completion reports that with an error.
    static void OpenAdInspector(std::function<void(const std::optional<AdInspectorError>&)> onClosed);

    // Drops the source, the worker thread and every pending answer.
    static void ResetForTests();
};

}  // namespace qm::sdk
