#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON from outside the program (packed content, stores, pushed messages) with a cap on
// its size and nesting depth, so that a hostile or damaged text cannot exhaust memory or the
// stack of the code that walks the result.
class BoundedJson {
public:
    struct Limits {
        size_t maxBytes = 1 << 20;
        int maxDepth = 16;
    };

    // The parsed document, or nothing with the reason in error.
    static std::optional<nlohmann::json> Parse(std::string_view text, Limits limits, std::string& error);
    // Deepest nesting of arrays and objects outside strings, stopping early past cap.
    static int Depth(std::string_view text, int cap);
};

}  // namespace engine
