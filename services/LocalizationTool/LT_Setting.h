#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/FontLibrary.h"

namespace qm::localization {

// A font look for one language and tag: which registered font and whether it is bold.
struct FontMaterial {
    std::string font;
    bool bold = false;
};

struct TextStylePreset {
    std::string language;
    std::string tag;
    FontMaterial fontMaterial;
};

// The settings asset "LocalizationTool Settings": the fonts per language and the style presets.
// Loaded on first use and kept; a missing or bad asset is logged and the built-in table is used.
// A font entry is a file under "Fonts/" and a face in it ({"file": ..., "face": N}); older
// assets give the file alone, which means face 0.
class LT_Setting {
public:
    static constexpr const char* kResourcePath = "LocalizationTool Settings";

    static LT_Setting& Instance();
    static void ResetForTests();
    // Reads the asset's JSON form; fields that are absent or of the wrong type keep the defaults.
    static LT_Setting FromJson(const nlohmann::json& record);
    static LT_Setting Defaults();

    std::string vietnameseFont, chineseSimplifiedFont, chineseTraditionalFont, koreanFont, japaneseFont;
    std::vector<TextStylePreset> stylePresets;
    // Font name -> face of a file under the packed "Fonts/" folder.
    std::map<std::string, engine::FontFace> fontFiles;
    // Fonts that draw, in order, what a language's own font lacks (digits and Latin in Thai).
    std::vector<std::string> fallbackFonts;
    // Language name -> font name used by the "Default" font of every text in that language.
    std::map<std::string, std::string> languageFonts;

    // The font of the five languages with their own font asset; nothing for the others.
    std::optional<std::string> GetFontTMPCurrentLanguage() const;
    const TextStylePreset* GetStylePresetTMPCurrentLanguage(const std::string& tag) const;
    // Every supported language's font (the five above and the script fonts of the rest).
    std::optional<std::string> FontForLanguage(const std::string& language) const;
    // Registers every font, the per-language "Default" font and the fallbacks with the library.
    void RegisterFonts(engine::FontLibrary& fonts) const;
};

}  // namespace qm::localization
