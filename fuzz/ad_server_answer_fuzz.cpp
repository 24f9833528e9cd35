// libFuzzer target: an ad server's answer must never crash its reader, and whatever it accepts
// must be an ad the sources can use as it stands: a creative path below the server, sane terms,
// and a reward exactly for the rewarded kinds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdk/AdServerAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using qm::sdk::AdFormat;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                            AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
        auto parsed = qm::sdk::ParseAdServerAnswer(text, format);
        if (!parsed.ok()) {
            if (parsed.error.empty()) std::abort();
            continue;
        }
        const auto& a = *parsed.answer;
        bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
        if (a.id.empty() || a.currency.empty() || !qm::sdk::IsSafeCreativePath(a.creative)) std::abort();
        if (!std::isfinite(a.durationSeconds) || a.durationSeconds < 0 || a.valueMicros < 0) std::abort();
        if (a.precision < 0 || a.precision > 3 || a.reward.has_value() != rewarded) std::abort();
        if (a.reward && (a.reward->type.empty() || a.reward->amount < 0)) std::abort();
    }
    return 0;
}
