/*
 * Turns the device's system language name into a short code by searching a fixed table, with EN as
 * the answer for names the table does not hold.
 */
#include "services/LocalizationTool/LanguageHelper.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/Engine.h"
#include "engine/platform/Device.h"

namespace qm::localization {

namespace {
// The size is written out, so a new row needs a larger number. A size above the real row count
// would leave empty pairs at the end, and an empty name would then match one and return an empty
// code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> kCodes{{
    {"Afrikaans", "AF"}, {"Arabic", "AR"},     {"Basque", "EU"},     {"Belarusian", "BY"},
    {"Bulgarian", "BG"}, {"Catalan", "CA"},    {"Chinese", "ZH"},    {"Czech", "CS"},
    {"Danish", "DA"},    {"Dutch", "NL"},      {"English", "EN"},    {"Estonian", "ET"},
    {"Faroese", "FO"},   {"Finnish", "FI"},    {"French", "FR"},     {"German", "DE"},
    {"Greek", "EL"},     {"Hebrew", "IW"},     {"Hungarian", "HU"},  {"Icelandic", "IS"},
    {"Indonesian", "IN"}, {"Italian", "IT"},   {"Japanese", "JA"},   {"Korean", "KO"},
    {"Latvian", "LV"},   {"Lithuanian", "LT"}, {"Norwegian", "NO"},  {"Polish", "PL"},
    {"Portuguese", "PT"}, {"Romanian", "RO"},  {"Russian", "RU"},    {"SerboCroatian", "SH"},
    {"Serbo-Croatian", "SH"}, {"Slovak", "SK"}, {"Slovenian", "SL"}, {"Spanish", "ES"},
    {"Swedish", "SV"},   {"Thai", "TH"},       {"Turkish", "TR"},    {"Ukrainian", "UK"},
    {"Vietnamese", "VI"}, {"Unknown", "EN"},
    // The two Chinese scripts answer with their own names, as the design of the mail expects.
    {"ChineseSimplified", "ChineseSimplified"}, {"ChineseTraditional", "ChineseTraditional"},
}};
}  // namespace

// The match is exact and case-sensitive: "Thai" gives TH, but "thai" gives EN. Callers must not
// assume two letters, because "ChineseSimplified" returns its whole name.
std::string LanguageHelper::CodeFor(const std::string& systemLanguage) {
    for (auto& [name, code] : kCodes)
        if (name == systemLanguage) return std::string(code);
    return "EN";
}

std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage() {
    return CodeFor(engine::Engine::Current().device().systemLanguage());
}

}  // namespace qm::localization
