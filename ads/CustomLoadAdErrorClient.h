#pragma once
#include <string>

#include "sdk/MobileAdsTypes.h"

namespace qm {

// A load error the adapter makes itself (a self time-out), shaped like the SDK's so that it
// travels the same path as a real load failure.
struct CustomLoadAdErrorClient {
    static constexpr int kCode = -1;
    static constexpr const char* kDomain = "Velkarinth Admob Manager";

    static sdk::LoadAdError Make(std::string message) {
        sdk::LoadAdError error;
        error.code = kCode;
        error.message = std::move(message);
        error.domain = kDomain;
        return error;
    }
};

}  // namespace qm
