#include "engine/storage/PrefsDocument.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void SkipSpace(std::string_view text, size_t& at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
}

// From an opening quote to just past its closing quote.
size_t EndOfString(std::string_view text, size_t at) {
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return text.size();
}

// From the start of a value to the ',' or '}' that ends it, measuring its nesting on the way.
size_t EndOfValue(std::string_view text, size_t at, int& deepest) {
    int depth = 0;
    deepest = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            at = EndOfString(text, at);
            continue;
        }
        if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            if (depth == 0) return at;
            --depth;
        } else if (c == ',' && depth == 0) {
            return at;
        }
        ++at;
    }
    return at;
}

}  // namespace

std::optional<std::vector<PrefsDocument::Entry>> PrefsDocument::Split(std::string_view text, std::string& error) {
    // The scan below may trust the grammar once the whole text is known to be JSON.
    if (!nlohmann::json::accept(text)) {
        error = "not valid JSON";
        return std::nullopt;
    }
    size_t at = 0;
    SkipSpace(text, at);
    if (at >= text.size() || text[at] != '{') {
        error = "not a JSON object";
        return std::nullopt;
    }
    std::vector<Entry> entries;
    ++at;
    for (;;) {
        SkipSpace(text, at);
        if (at >= text.size() || text[at] == '}') break;
        if (text[at] == ',') {
            ++at;
            continue;
        }
        const size_t keyEnd = EndOfString(text, at);
        Entry entry;
        entry.key = nlohmann::json::parse(text.substr(at, keyEnd - at)).get<std::string>();
        at = keyEnd;
        SkipSpace(text, at);
        ++at;  // ':'
        SkipSpace(text, at);
        const size_t valueStart = at;
        at = EndOfValue(text, at, entry.depth);
        size_t valueEnd = at;
        while (valueEnd > valueStart && IsSpace(text[valueEnd - 1])) --valueEnd;
        entry.text = text.substr(valueStart, valueEnd - valueStart);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace engine
