/*
 * Fills numbered placeholders in a translated text in one left-to-right pass, stopping at the
 * first fault and then returning the untouched pattern in place of the partial result.
 */
#include "services/LocalizationTool/LocalizationFormat.h"

#include <cctype>

#include "engine/core/Log.h"

namespace qm::localization {

std::string LocalizationFormat::Format(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    auto fail = [&](const char* why) {
        engine::Log::Error("LocalizationFormat: {} in \"{}\"", why, pattern);
        return pattern;
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return fail("unmatched '}'");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t index = 0, j = i + 1;
        bool digits = false;
        // The bound on index keeps a long number from overflowing: "{12345}" leaves the loop at
        // 1234 with '5' next, which is then rejected as a bad placeholder.
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) && index < 1000) {
            index = index * 10 + static_cast<size_t>(pattern[j] - '0');
            digits = true;
            ++j;
        }
        if (!digits || j >= pattern.size() || pattern[j] != '}') return fail("bad placeholder");
        if (index >= args.size()) return fail("placeholder without an argument");
        out += args[index];
        // Moves to the closing brace, which ++i then steps past. The inserted argument is not
        // scanned, so braces inside it stay as they are.
        i = j;
    }
    return out;
}

}  // namespace qm::localization
