#pragma once
#include <cstdint>
#include <optional>

#include "sdk/AdSource.h"

namespace qm::sdk {

// What a house ad of each kind carries: its countdown, its value for the paid event (small and
// plausible, in micros of USD, precision "estimated") and, for the rewarded kinds, the reward.
// The house source and the development ad server answer with the same terms.
struct HouseAdTerms {
    double durationSeconds = 0;
    int64_t valueMicros = 0;
    std::optional<AdReward> reward;

    static constexpr const char* kCurrency = "USD";
    static constexpr int kPrecision = 1;  // estimated

    static HouseAdTerms For(AdFormat format);
};

}  // namespace qm::sdk
