#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bake {

struct BakeConfig;

// The "localize" step: "localize.db" (table LocalizeData, a key and eighteen language columns)
// from the strings source, the fonts each language needs under "Fonts/", and the settings asset
// "LocalizationTool Settings.json" that names a font per language.
class LocalizeStep {
public:
    static constexpr const char* kStringsFile = "strings/localize.json";
    static constexpr const char* kDatabase = "localize.db";
    static constexpr const char* kSettings = "LocalizationTool Settings.json";
    static constexpr size_t kLanguages = 18;
    // Database column names, in the order of the source's text lists.
    static const std::array<const char*, kLanguages>& Columns();

    struct Row {
        std::string key;
        std::array<std::string, kLanguages> texts;
    };
    struct Font {
        std::string name;                   // the name texts ask for
        std::string file;                   // under "Fonts/"
        std::filesystem::path source;       // the Debian package's file
        int face = 0;                       // which face of a collection (.ttc)
    };

    LocalizeStep(const BakeConfig& config, std::ostream& log);
    void Run(const std::string& codeHash);

    // Reads and checks the source: every row has a unique key and a non-empty text in every
    // language. Throws BakeError naming the file and the row.
    static std::vector<Row> LoadStrings(const std::filesystem::path& file);
    static void WriteDatabase(const std::filesystem::path& file, const std::vector<Row>& rows);
    static const std::vector<Font>& Fonts();
    // Language column -> font name.
    static const std::map<std::string, std::string>& LanguageFonts();
    static nlohmann::json Settings();
    // Problems in a baked folder's localisation content, one line each.
    static std::vector<std::string> Verify(const std::filesystem::path& dir);

private:
    const BakeConfig& config_;
    std::ostream& log_;
};

}  // namespace bake
