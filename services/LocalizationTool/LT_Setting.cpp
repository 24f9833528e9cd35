/*
 * Builds the table of fonts and style presets and hands it to the font library. Instance reads the
 * settings record on first use, FromJson lays its usable fields over Defaults, and the result
 * stays in the engine's context. RegisterFonts then pushes that table into a FontLibrary. The
 * queries for the current language ask LocalizationController on each call, so their answers
 * follow a language change without a reload.
 */
#include "services/LocalizationTool/LT_Setting.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/ui/FontLibrary.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/SupportedLanguage.h"

namespace qm::localization {

using engine::Log;
using nlohmann::json;

namespace {
// Read from the current engine's resources once, and kept in its context.
struct LoadedSetting {
    // Null means not loaded yet; Instance fills it once.
    std::unique_ptr<LT_Setting> setting;
};

// Leaves out untouched when the field is absent or not a string, which is how the defaults
// survive. An empty string still counts as a value and replaces the default.
void ReadString(const json& j, const char* field, std::string& out) {
    if (auto it = j.find(field); it != j.end() && it->is_string()) out = it->get<std::string>();
}

// Merges instead of replacing: keys in the record overwrite or extend the map, and the others keep
// their defaults. A record therefore cannot remove an entry.
void ReadStringMap(const json& j, const char* field, std::map<std::string, std::string>& out) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_object()) return;
    for (auto& [k, v] : it->items())
        if (v.is_string()) out[k] = v.get<std::string>();
}

// "name": "file.ttf" (face 0) or "name": {"file": "file.ttc", "face": N}.
void ReadFontFiles(const json& j, std::map<std::string, engine::FontFace>& out) {
    auto it = j.find("fontFiles");
    if (it == j.end() || !it->is_object()) return;
    for (auto& [name, entry] : it->items()) {
        if (entry.is_string()) {
            out[name] = {entry.get<std::string>(), 0};
            continue;
        }
        auto file = entry.is_object() ? entry.find("file") : entry.end();
        // Skipping leaves the map as it was: a built-in name keeps its default face, while a new
        // name gets no entry, and RegisterFonts later reports each language or fallback that uses
        // it.
        if (!entry.is_object() || file == entry.end() || !file->is_string()) {
            Log::Error("LT_Setting: font '{}' has no file; keeping the built-in entry", name);
            continue;
        }
        engine::FontFace face{file->get<std::string>(), 0};
        if (auto index = entry.find("face"); index != entry.end()) {
            // The range is checked on the wide integer before the cast, so 4294967297 is refused
            // and not narrowed to 1. A refused index costs only the index: the entry keeps its
            // file with face 0.
            if (index->is_number_integer() && index->get<long long>() >= 0 && index->get<long long>() < 1000)
                face.index = static_cast<int>(index->get<long long>());
            else
                Log::Error("LT_Setting: font '{}' has a bad face index {}; using face 0", name, index->dump());
        }
        out[name] = std::move(face);
    }
}
}  // namespace

// A complete table on its own: each font name used by a language or as a fallback here also has an
// entry in fontFiles, so RegisterFonts has nothing to report for it.
LT_Setting LT_Setting::Defaults() {
    LT_Setting s;
    // The CJK collection holds one face per region: JP 0, KR 1, SC 2, TC 3.
    constexpr const char* kCjk = "NotoSansCJK-Regular.ttc";
    s.fontFiles = {{"NotoSans", {"NotoSans-Regular.ttf"}},
                   {"NotoSansArabic", {"NotoSansArabic-Regular.ttf"}},
                   {"DejaVuSans", {"DejaVuSans.ttf"}},
                   {"NotoSansThai", {"NotoSansThai-Regular.ttf"}},
                   {"NotoSansCJKJP", {kCjk, 0}},
                   {"NotoSansCJKKR", {kCjk, 1}},
                   {"NotoSansCJKSC", {kCjk, 2}},
                   {"NotoSansCJKTC", {kCjk, 3}}};
    s.fallbackFonts = {"NotoSans", "DejaVuSans"};
    s.vietnameseFont = "NotoSans";
    s.japaneseFont = "NotoSansCJKJP";
    s.koreanFont = "NotoSansCJKKR";
    s.chineseSimplifiedFont = "NotoSansCJKSC";
    s.chineseTraditionalFont = "NotoSansCJKTC";
    // This loop must run before the lines below, which replace the entry for scripts that need
    // another font; run later, it would put NotoSans back over them.
    for (auto& l : SupportedLanguage::kAll) s.languageFonts[std::string(l.name)] = "NotoSans";
    s.languageFonts[SupportedLanguage::arabic] = "NotoSansArabic";
    s.languageFonts[SupportedLanguage::hebrew] = "DejaVuSans";  // has the digits and punctuation Noto Sans Hebrew lacks
    s.languageFonts[SupportedLanguage::thai] = "NotoSansThai";
    // The name is copied, not linked. A record that sets only japaneseFont changes what
    // GetFontTMPCurrentLanguage returns, while the "Default" font for Japanese still comes from
    // languageFonts. The same holds for Korean and both Chinese entries.
    s.languageFonts[SupportedLanguage::japanese] = s.japaneseFont;
    s.languageFonts[SupportedLanguage::korean] = s.koreanFont;
    s.languageFonts[SupportedLanguage::chinese_simplified] = s.chineseSimplifiedFont;
    s.languageFonts[SupportedLanguage::chinese_traditional] = s.chineseTraditionalFont;
    return s;
}

LT_Setting LT_Setting::FromJson(const json& record) {
    LT_Setting s = Defaults();
    // Also covers the null record of a missing asset, which yields the plain defaults.
    if (!record.is_object()) return s;
    ReadString(record, "vietnameseFont", s.vietnameseFont);
    ReadString(record, "chineseSimplifiedFont", s.chineseSimplifiedFont);
    ReadString(record, "chineseTraditionalFont", s.chineseTraditionalFont);
    ReadString(record, "koreanFont", s.koreanFont);
    ReadString(record, "japaneseFont", s.japaneseFont);
    ReadFontFiles(record, s.fontFiles);
    ReadStringMap(record, "languageFonts", s.languageFonts);
    // Unlike the maps, this list is replaced as a whole because its order matters. An empty array
    // therefore means no fallbacks, and a value that is not an array keeps the defaults.
    if (auto it = record.find("fallbackFonts"); it != record.end() && it->is_array()) {
        s.fallbackFonts.clear();
        for (auto& f : *it)
            if (f.is_string()) s.fallbackFonts.push_back(f.get<std::string>());
    }
    // Defaults has no presets, so the list holds just those of the record, in its order. Fields a
    // preset lacks stay empty, and bold stays false.
    if (auto it = record.find("stylePresets"); it != record.end() && it->is_array()) {
        for (auto& p : *it) {
            if (!p.is_object()) continue;
            TextStylePreset preset;
            ReadString(p, "language", preset.language);
            ReadString(p, "tag", preset.tag);
            if (auto m = p.find("fontMaterial"); m != p.end() && m->is_object()) {
                ReadString(*m, "font", preset.fontMaterial.font);
                if (auto b = m->find("bold"); b != m->end() && b->is_boolean()) preset.fontMaterial.bold = b->get<bool>();
            }
            s.stylePresets.push_back(std::move(preset));
        }
    }
    return s;
}

LT_Setting& LT_Setting::Instance() {
    auto& slot = engine::Engine::Current().context<LoadedSetting>().setting;
    // A failed load fills the slot too, so the error is logged once and the asset is not tried
    // again until the context is reset.
    if (!slot) {
        json record = engine::Engine::Current().resources().LoadRecord(kResourcePath);
        if (record.is_null()) Log::Error("LT_Setting: '{}' missing or unreadable; using the built-in fonts", kResourcePath);
        slot = std::make_unique<LT_Setting>(FromJson(record));
    }
    return *slot;
}

void LT_Setting::ResetForTests() { engine::Engine::ResetCurrentContext<LoadedSetting>(); }

std::optional<std::string> LT_Setting::GetFontTMPCurrentLanguage() const {
    const std::string language = LocalizationController::CurrentLanguage();
    if (language == SupportedLanguage::vietnamese) return vietnameseFont;
    if (language == SupportedLanguage::chinese_simplified) return chineseSimplifiedFont;
    if (language == SupportedLanguage::chinese_traditional) return chineseTraditionalFont;
    if (language == SupportedLanguage::korean) return koreanFont;
    if (language == SupportedLanguage::japanese) return japaneseFont;
    return std::nullopt;
}

// The first preset that matches both language and tag wins, so order in the record decides between
// duplicates. The pointer refers into stylePresets and is valid only while that vector is
// unchanged; null means no match.
const TextStylePreset* LT_Setting::GetStylePresetTMPCurrentLanguage(const std::string& tag) const {
    const std::string language = LocalizationController::CurrentLanguage();
    for (auto& p : stylePresets)
        if (p.language == language && p.tag == tag) return &p;
    return nullptr;
}

std::optional<std::string> LT_Setting::FontForLanguage(const std::string& language) const {
    if (auto it = languageFonts.find(language); it != languageFonts.end()) return it->second;
    return std::nullopt;
}

// Each face is registered under its own name, then the face of each language again as "Default"
// for that language. With the defaults, Thai leads to NotoSansThai and so to
// NotoSansThai-Regular.ttf.
void LT_Setting::RegisterFonts(engine::FontLibrary& fonts) const {
    for (auto& [name, face] : fontFiles) fonts.Register(name, face);
    for (auto& [language, font] : languageFonts) {
        // The record can name a font that has no file; that language alone is skipped and the rest
        // are still registered.
        auto face = fontFiles.find(font);
        if (face == fontFiles.end()) {
            Log::Error("LT_Setting: font '{}' for {} has no file", font, language);
            continue;
        }
        fonts.Register("Default", face->second, language);
    }
    std::vector<std::string> fallbacks;
    // Passes on only names registered by the first loop, in their original order, since the order
    // decides which fallback is tried first.
    for (const std::string& name : fallbackFonts) {
        if (fontFiles.count(name)) fallbacks.push_back(name);
        else Log::Error("LT_Setting: fallback font '{}' has no file", name);
    }
    fonts.SetFallbacks(std::move(fallbacks));
}

}  // namespace qm::localization
