/*
 * Turns a config override or the POSIX locale variables into one of the game's language names.
 * Resolve tries the override as a name, then as a locale, and falls back to the environment.
 * Matching is done on lower-cased text, while results keep the spelling of the tables. Chinese is
 * decided in code, because its name depends on script and region rather than on the language code
 * alone.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine::system_language {

namespace {

// ISO 639 codes (and the old Java ones for Hebrew and Indonesian) to the game's names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kCodes{{
    {"en", "English"},  {"vi", "Vietnamese"}, {"fr", "French"},   {"de", "German"},
    {"es", "Spanish"},  {"it", "Italian"},    {"pt", "Portuguese"}, {"ru", "Russian"},
    {"ja", "Japanese"}, {"ko", "Korean"},     {"th", "Thai"},     {"id", "Indonesian"},
    {"in", "Indonesian"}, {"tr", "Turkish"},  {"ar", "Arabic"},   {"he", "Hebrew"},
    {"iw", "Hebrew"},   {"pl", "Polish"},     {"nl", "Dutch"},    {"zh", "ChineseSimplified"},
    {"c", "English"},
}};

// Names accepted as an override. A new language needs an entry here and in kCodes, with both array
// sizes raised to match: a size set too high leaves empty entries, which would match empty input.
constexpr std::array<std::string_view, 19> kNames{
    "English", "Vietnamese", "French",  "German",  "Spanish", "Italian", "Portuguese",
    "Russian", "Japanese",   "Korean",  "ChineseSimplified", "ChineseTraditional", "Thai",
    "Indonesian", "Turkish", "Arabic",  "Hebrew",  "Polish",  "Dutch"};

// The unsigned char parameter matters, since std::tolower is undefined for negative values.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<std::string> FromLocale(std::string_view locale) {
    std::string s = Lower(locale);
    // Drop the encoding and the modifier: "de_de.utf-8@euro" -> "de_de".
    if (auto cut = s.find_first_of(".@"); cut != std::string::npos) s.resize(cut);
    // "C" needs no such case: it is in kCodes, and "C.UTF-8" has been cut to "c" by now.
    if (s == "posix") return std::string(kDefault);
    auto sep = s.find_first_of("_-");
    std::string language = s.substr(0, sep);
    std::string rest = sep == std::string::npos ? "" : s.substr(sep + 1);
    if (language == "zh") {
        // Traditional by script, or by the regions that write it unless the script says otherwise.
        std::vector<std::string> parts;
        // Splits the subtags: "hant_hk" gives "hant" and "hk". At the last part end is
        // rest.size(), so at passes it and the loop stops. The empty check avoids adding one empty
        // part for a plain "zh".
        for (size_t at = 0; at <= rest.size() && !rest.empty();) {
            size_t end = std::min(rest.find_first_of("_-", at), rest.size());
            parts.push_back(rest.substr(at, end - at));
            at = end + 1;
        }
        auto has = [&](std::string_view p) { return std::find(parts.begin(), parts.end(), p) != parts.end(); };
        // An explicit script wins over the region: "zh_Hans_HK" is simplified, "zh_HK"
        // traditional.
        bool traditional = has("hant") || (!has("hans") && (has("tw") || has("hk") || has("mo")));
        return std::string(traditional ? "ChineseTraditional" : "ChineseSimplified");
    }
    for (auto& [code, name] : kCodes)
        if (language == code) return std::string(name);
    return std::nullopt;
}

std::optional<std::string> Canonical(std::string_view name) {
    std::string wanted = Lower(name);
    for (auto n : kNames)
        if (Lower(n) == wanted) return std::string(n);
    return std::nullopt;
}

std::string FromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset, so the next one is tried.
        if (!value || !*value) continue;
        if (auto lang = FromLocale(value)) return *lang;
        // Stops here instead of trying the next variable: LC_ALL=sv_SE with LANG=de_DE gives
        // English, not German.
        return kDefault;  // the locale in force is one the game has no texts for
    }
    return kDefault;
}

std::string Resolve(std::string_view overrideValue) {
    if (overrideValue.empty()) return FromEnvironment();
    if (auto name = Canonical(overrideValue)) return *name;
    if (auto name = FromLocale(overrideValue)) return *name;
    Log::Error("Device: unknown language override '{}', using the system language", overrideValue);
    return FromEnvironment();
}

}  // namespace engine::system_language
