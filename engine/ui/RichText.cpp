/*
 * Splits marked-up text into styled runs in a single pass. Parse looks for '<...>' candidates and
 * offers each to ApplyTag, which pushes or pops a stack of styles whose top is the current one.
 * Text is collected as a pending slice and written out by Append only when a tag is accepted, so a
 * rejected tag simply remains in the slice and shows up as typed.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine {

namespace {
// Each level holds the complete style rather than just its change, so popping one level restores
// everything at once.
struct Style {
    std::string tag;  // the tag that opened this level ("" for the base)
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    int size = 0;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // of UTF-8 text can have as plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Strips one matching pair of quotes. The length test keeps a lone quote from being taken as both
// ends; mismatched quotes stay in the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Applies one tag to the style stack; false when it is not a tag we know (shown as text).
bool ApplyTag(std::string_view body, std::vector<Style>& stack) {
    if (body.empty()) return false;
    if (body.front() == '/') {
        const std::string name = Lower(body.substr(1));
        // The base style at the bottom must never be popped, since stack.back() is read without a
        // check elsewhere. Names are compared in lower case, so </B> closes <b>.
        if (stack.size() < 2 || stack.back().tag != name) return false;
        stack.pop_back();
        return true;
    }
    const size_t eq = body.find('=');
    const std::string name = Lower(body.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
    // Starting from a copy of the current level makes nested tags add up: <i> inside <b> is bold
    // and italic.
    Style next = stack.back();
    next.tag = name;
    if (name == "b" && eq == std::string_view::npos) {
        next.bold = true;
    } else if (name == "i" && eq == std::string_view::npos) {
        next.italic = true;
    } else if (name == "color") {
        auto c = RichText::ParseColor(value);
        if (!c) return false;
        next.color = c;
    } else if (name == "size") {
        int n = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // from_chars stops at the first character it cannot use, so the end pointer must be
        // checked too: "12px" reads 12 but is rejected. Accepted sizes are 1 to 1000.
        if (ec != std::errc{} || p != value.data() + value.size() || n <= 0 || n > 1000) return false;
        next.size = n;
    } else {
        return false;
    }
    // Reached only once the value has passed its checks, so a rejected tag leaves the stack
    // untouched.
    stack.push_back(std::move(next));
    return true;
}

// Adds text to the last run if the style is equal, so <b>a</b><b>c</b> becomes one bold run "ac".
// Empty text is dropped, so tags side by side make no empty runs.
void Append(std::vector<RichRun>& runs, const Style& style, std::string_view text) {
    if (text.empty()) return;
    if (!runs.empty()) {
        RichRun& last = runs.back();
        if (last.color == style.color && last.bold == style.bold && last.italic == style.italic &&
            last.size == style.size) {
            last.text.append(text);
            return;
        }
    }
    runs.push_back({std::string(text), style.color, style.bold, style.italic, style.size});
}
}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 255, so six digits give an opaque colour: #FF8000 becomes 255, 128, 0,
        // 255.
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    static const std::pair<const char*, Color> kNames[] = {
        {"aqua", Color::FromBytes(0, 255, 255)},      {"black", Color::FromBytes(0, 0, 0)},
        {"blue", Color::FromBytes(0, 0, 255)},        {"brown", Color::FromBytes(165, 42, 42)},
        {"cyan", Color::FromBytes(0, 255, 255)},      {"darkblue", Color::FromBytes(0, 0, 160)},
        {"fuchsia", Color::FromBytes(255, 0, 255)},   {"green", Color::FromBytes(0, 128, 0)},
        {"grey", Color::FromBytes(128, 128, 128)},    {"gray", Color::FromBytes(128, 128, 128)},
        {"lightblue", Color::FromBytes(173, 216, 230)}, {"lime", Color::FromBytes(0, 255, 0)},
        {"magenta", Color::FromBytes(255, 0, 255)},   {"maroon", Color::FromBytes(128, 0, 0)},
        {"navy", Color::FromBytes(0, 0, 128)},        {"olive", Color::FromBytes(128, 128, 0)},
        {"orange", Color::FromBytes(255, 165, 0)},    {"purple", Color::FromBytes(128, 0, 128)},
        {"red", Color::FromBytes(255, 0, 0)},         {"silver", Color::FromBytes(192, 192, 192)},
        {"teal", Color::FromBytes(0, 128, 128)},      {"white", Color::FromBytes(255, 255, 255)},
        {"yellow", Color::FromBytes(255, 255, 0)},
    };
    // Names match in any letter case; an unknown name gives nullopt, which makes ApplyTag refuse
    // the tag.
    const std::string name = Lower(value);
    for (const auto& [n, c] : kNames)
        if (name == n) return c;
    return std::nullopt;
}

std::vector<RichRun> RichText::Parse(std::string_view source) {
    std::vector<RichRun> runs;
    std::vector<Style> stack{Style{}};
    size_t textStart = 0;
    size_t i = 0;
    while (i < source.size()) {
        if (source[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = source.find('>', i + 1);
        // With no '>' left there can be no more tags; the rest is added after the loop.
        if (close == std::string_view::npos) break;
        // A '<' inside the candidate means the first one was plain text.
        const size_t inner = source.find('<', i + 1);
        if (inner != std::string_view::npos && inner < close) {
            // In "a < b <b>c" the scan moves on to the second '<', and the first stays in the
            // pending text.
            i = inner;
            continue;
        }
        // A copy, because ApplyTag may pop this level or reallocate the stack, and the text before
        // the tag still needs the old style.
        const Style before = stack.back();
        if (ApplyTag(source.substr(i + 1, close - i - 1), stack)) {
            Append(runs, before, source.substr(textStart, i - textStart));
            textStart = close + 1;
        }
        i = close + 1;
    }
    // A tag that is never closed holds to the end of the text.
    Append(runs, stack.back(), source.substr(textStart));
    return runs;
}

std::string RichText::StripTags(std::string_view source) {
    std::string out;
    for (const RichRun& r : Parse(source)) out += r.text;
    return out;
}

}  // namespace engine
