// libFuzzer target: the remote placement configuration must never crash its reader, and
// whatever it accepts must be a list of records whose answers stay the same when asked again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/AdsPlacementConfigParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    auto config = qm::AdsPlacementConfig::Parse(text);
    if (!config.ok()) {
        if (!config.records.empty()) std::abort();
        return 0;
    }
    for (const auto& record : config.records) {
        const auto& first = record.GetAdNetworkPriority();
        if (&first != &record.GetAdNetworkPriority() || first != record.priority) std::abort();
        if (record.ToString().empty()) std::abort();
    }
    return 0;
}
