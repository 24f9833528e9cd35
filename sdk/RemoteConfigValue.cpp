/*
 * Reads the text of a configuration value as a number or a switch, leaving the text unchanged and
 * reporting no errors beyond an empty optional or false.
 */
#include "sdk/RemoteConfigValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace qm::sdk {

std::optional<double> ConfigValue::Number() const {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;  // from_chars takes a minus sign only
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The parse must reach the end: "12px" stops at the p and gives nothing, while "+1.5" gives
    // 1.5.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool ConfigValue::Boolean() const {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<const char*, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
    return std::any_of(kTrue.begin(), kTrue.end(), [&](const char* t) { return lower == t; });
}

}  // namespace qm::sdk
