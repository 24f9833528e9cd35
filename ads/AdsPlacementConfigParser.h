#pragma once
#include <string>
#include <vector>

#include "ads/RemoteConfigAdsPlacementData.h"

namespace qm {

// Reads the placement configuration: a JSON object whose members each hold an array of
// placement records; only the last member's array is used. Every member must have that shape,
// or the whole value is refused.
struct AdsPlacementConfig {
    static constexpr size_t kMaxDepth = 8;  // deeper nesting is refused before parsing

    std::vector<RemoteConfigAdsPlacementData> records;  // the last member's, in order
    std::string error;                                  // why the value was refused
    bool ok() const { return error.empty(); }

    static AdsPlacementConfig Parse(const std::string& text);
};

}  // namespace qm
