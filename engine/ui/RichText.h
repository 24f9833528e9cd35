#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// A stretch of text with one style.
struct RichRun {
    std::string text;
    std::optional<Color> color;  // none = the Text's colour
    bool bold = false;
    bool italic = false;
    int size = 0;                // 0 = the Text's font size
    bool operator==(const RichRun&) const = default;
};

// Parses <color=#RRGGBB[AA]> / <color=name>, <b>, <i>, <size=N> and their closing tags.
// Tags nest; anything that is not a well-formed known tag, or a closing tag that does not
// match the innermost open one, stays as visible text. Adjacent runs of one style merge.
class RichText {
public:
    static std::vector<RichRun> Parse(std::string_view source);
    // The text without markup, as a player sees it.
    static std::string StripTags(std::string_view source);
    // "#RRGGBB", "#RRGGBBAA" or a name (red, green, blue, white, black, yellow, orange, ...).
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
