/*
 * Checks size, then nesting, then syntax, and hands out a document only when all three pass. Depth
 * scans the raw text without recursion, so deep nesting is refused before the parser builds
 * anything.
 */
#include "engine/storage/BoundedJson.h"

#include <fmt/format.h>

namespace engine {

// Brackets need not match here, as the parser judges syntax later. "[[1],2]" gives 2; with a cap
// of 16 the 17th open level returns 17 at once.
int BoundedJson::Depth(std::string_view text, int cap) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped quote must not end the string, or brackets after it would be counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > cap) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> BoundedJson::Parse(std::string_view text, Limits limits, std::string& error) {
    if (text.size() > limits.maxBytes) {
        error = fmt::format("{} bytes, more than the {} allowed", text.size(), limits.maxBytes);
        return std::nullopt;
    }
    if (Depth(text, limits.maxDepth) > limits.maxDepth) {
        error = fmt::format("nested deeper than {} levels", limits.maxDepth);
        return std::nullopt;
    }
    // With exceptions off, bad syntax comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    return doc;
}

}  // namespace engine
