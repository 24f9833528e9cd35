/*
 * Defines the fixed table of languages that the lookups and the database SQL are built from. A
 * language name is turned into its index in kAll, and that index selects the text in a
 * LocalizeData row. The SELECT, INSERT and UPDATE statements walk the same table, so its order
 * also decides column and parameter positions.
 */
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qm::localization {

// The language names the game stores and looks up, each with its database column.
struct SupportedLanguage {
    // These names must match the name fields in kAll letter for letter, or IndexOf finds nothing
    // for them.
    static constexpr const char* english = "English";
    static constexpr const char* vietnamese = "Vietnamese";
    static constexpr const char* arabic = "Arabic";
    static constexpr const char* chinese_simplified = "Chinese_Simplified";
    static constexpr const char* chinese_traditional = "Chinese_Traditional";
    static constexpr const char* french = "French";
    static constexpr const char* german = "German";
    static constexpr const char* hebrew = "Hebrew";
    static constexpr const char* indonesian = "Indonesian";
    static constexpr const char* italian = "Italian";
    static constexpr const char* japanese = "Japanese";
    static constexpr const char* korean = "Korean";
    static constexpr const char* malay = "Malay";
    static constexpr const char* portuguese = "Portuguese";
    static constexpr const char* russian = "Russian";
    static constexpr const char* spanish = "Spanish";
    static constexpr const char* thai = "Thai";
    static constexpr const char* turkish = "Turkish";

    struct Entry {
        std::string_view name;
        std::string_view column;
    };
    // Must equal the number of rows in kAll. Too small does not compile; too large leaves blank
    // entries at the end, whose empty column names would break the SQL.
    static constexpr size_t kCount = 18;
    static constexpr std::array<Entry, kCount> kAll{{
        {"English", "english"},
        {"Vietnamese", "vietnamese"},
        {"Arabic", "arabic"},
        {"Chinese_Simplified", "chinese_simplified"},
        {"Chinese_Traditional", "chinese_traditional"},
        {"French", "french"},
        {"German", "german"},
        {"Hebrew", "hebrew"},
        {"Indonesian", "indonesian"},
        {"Italian", "italian"},
        {"Japanese", "japanese"},
        {"Korean", "korean"},
        {"Malay", "malay"},
        {"Portuguese", "portuguese"},
        {"Russian", "russian"},
        {"Spanish", "spanish"},
        {"Thai", "thai"},
        {"Turkish", "turkish"},
    }};

    // Index into kAll of an exact language name, or nothing.
    static std::optional<size_t> IndexOf(std::string_view name) {
        // The comparison is case-sensitive: "German" gives 6, while "german", which is its column
        // name, gives nothing.
        for (size_t i = 0; i < kCount; ++i)
            if (kAll[i].name == name) return i;
        return std::nullopt;
    }
};

}  // namespace qm::localization
