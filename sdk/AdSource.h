#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::sdk {

// The ad kinds a source can be asked for; the names are the ones the ad server protocol uses.
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

const char* AdFormatName(AdFormat format);  // "banner", "interstitial", "rewarded", ...

// A creative decoded to straight (not premultiplied) RGBA8, rows top to bottom, ready to be
// turned into a texture on the main thread.
struct AdPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

struct AdReward {
    std::string type;
    int64_t amount = 0;
};

// One filled ad: what the full-screen or banner presenter shows and what its paid event reports.
struct AdCreative {
    std::string id;
    std::shared_ptr<const AdPicture> picture;
    double durationSeconds = 0;  // the countdown before a rewarded ad has been watched
    int64_t valueMicros = 0;
    std::string currency;
    int precision = 0;
    std::optional<AdReward> reward;  // only for the rewarded kinds
};

// The answer to one load: a creative, no fill, or a failure with a message for the logs.
struct AdLoadOutcome {
    enum class Kind { Filled, NoFill, Failed };
    Kind kind = Kind::Failed;
    std::optional<AdCreative> creative;  // set when Filled
    std::string message;                 // why, when NoFill or Failed; never quotes a URL
};

// Where ads come from: the house ads baked with the game, or an ad server over HTTP. A source
// answers every Load exactly once, on a thread of its own (never inside Load), and answers
// nothing after it has been destroyed.
class AdSource {
public:
    using LoadDone = std::function<void(AdLoadOutcome)>;

    virtual ~AdSource() = default;
    virtual void Load(AdFormat format, const std::string& adUnit, LoadDone done) = 0;
    // Tells the source that the ad was shown; no answer is awaited.
    virtual void ReportImpression(const std::string& adId) = 0;
};

}  // namespace qm::sdk
