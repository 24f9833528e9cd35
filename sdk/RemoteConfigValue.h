#pragma once
#include <optional>
#include <string>

namespace qm::sdk {

// Where a value came from: no value at all, the in-app defaults, or an activated fetch.
enum class ValueSource { Static, Default, Remote };

// One remote-configuration value: always text, read as a number or a switch on demand.
struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::Static;

    // The finite number the whole text spells in the C locale ("1.9", "-3", "2e3"), else
    // nothing (empty text, words, "inf", trailing characters).
    std::optional<double> Number() const;
    // "1", "true", "t", "yes", "y" and "on" in any case read true; any other text false.
    bool Boolean() const;
};

}  // namespace qm::sdk
