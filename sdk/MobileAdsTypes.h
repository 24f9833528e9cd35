#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm::sdk {

// The plain value types of the Mobile Ads SDK stand-in, shaped like the real SDK's.

// A plain ad request: the stand-in's sources need nothing more.
struct AdRequest {
    std::vector<std::string> keywords;
};

// Applies to every request made after it is set.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

struct AdError {
    int code = 0;
    std::string message;
    std::string domain;
};

// Why a load failed. The codes follow the real SDK's: internal error, invalid request,
// network error, no fill.
struct LoadAdError : AdError {
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;
    static constexpr const char* kDomain = "com.google.android.gms.ads";

    std::optional<AdError> cause;
    std::string responseInfo;
};

// What a paid event reports: the ad's value in micros of the currency.
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    PrecisionType precision = PrecisionType::Unknown;
    int64_t valueMicros = 0;
    std::string currencyCode;
};

const char* ToString(AdValue::PrecisionType precision);  // "UNKNOWN", "ESTIMATED", ...

struct Reward {
    std::string type;
    int64_t amount = 0;
};

struct AdapterStatus {
    enum class State { NotReady, Ready };
    State initializationState = State::NotReady;
    std::string description;
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

// The text the adapter logs as its start-up status, e.g. "Ready (1 adapter)".
std::string ToString(const InitializationStatus& status);

struct AdInspectorError : AdError {};

// A banner size in density-independent pixels.
struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = 320;
    int height = 50;
    bool adaptive = false;

    // The anchored adaptive banner for the current orientation: the full width given (or the
    // screen's), and a height the SDK picks for that width.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
    bool operator==(const AdSize&) const = default;
};

// Where the SDK places a banner on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

}  // namespace qm::sdk
