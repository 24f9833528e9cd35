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
std::unique_ptr<LT_Setting>& Slot() {
    static std::unique_ptr<LT_Setting> slot;
    return slot;
}

void ReadString(const json& j, const char* field, std::string& out) {
    if (auto it = j.find(field); it != j.end() && it->is_string()) out = it->get<std::string>();
}

void ReadStringMap(const json& j, const char* field, std::map<std::string, std::string>& out) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_object()) return;
    for (auto& [k, v] : it->items())
        if (v.is_string()) out[k] = v.get<std::string>();
}
}  // namespace

LT_Setting LT_Setting::Defaults() {
    LT_Setting s;
    s.fontFiles = {{"NotoSans", "NotoSans-Regular.ttf"},
                   {"NotoSansArabic", "NotoSansArabic-Regular.ttf"},
                   {"DejaVuSans", "DejaVuSans.ttf"},
                   {"NotoSansThai", "NotoSansThai-Regular.ttf"},
                   {"NotoSansCJK", "NotoSansCJK-Regular.ttc"}};
    s.vietnameseFont = "NotoSans";
    s.chineseSimplifiedFont = s.chineseTraditionalFont = s.koreanFont = s.japaneseFont = "NotoSansCJK";
    for (auto& l : SupportedLanguage::kAll) s.languageFonts[std::string(l.name)] = "NotoSans";
    s.languageFonts[SupportedLanguage::arabic] = "NotoSansArabic";
    s.languageFonts[SupportedLanguage::hebrew] = "DejaVuSans";  // has the digits and punctuation Noto Sans Hebrew lacks
    s.languageFonts[SupportedLanguage::thai] = "NotoSansThai";
    for (const char* cjk : {SupportedLanguage::chinese_simplified, SupportedLanguage::chinese_traditional,
                            SupportedLanguage::japanese, SupportedLanguage::korean})
        s.languageFonts[cjk] = "NotoSansCJK";
    return s;
}

LT_Setting LT_Setting::FromJson(const json& record) {
    LT_Setting s = Defaults();
    if (!record.is_object()) return s;
    ReadString(record, "vietnameseFont", s.vietnameseFont);
    ReadString(record, "chineseSimplifiedFont", s.chineseSimplifiedFont);
    ReadString(record, "chineseTraditionalFont", s.chineseTraditionalFont);
    ReadString(record, "koreanFont", s.koreanFont);
    ReadString(record, "japaneseFont", s.japaneseFont);
    ReadStringMap(record, "fontFiles", s.fontFiles);
    ReadStringMap(record, "languageFonts", s.languageFonts);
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
    auto& slot = Slot();
    if (!slot) {
        json record = engine::Engine::Current().resources().LoadRecord(kResourcePath);
        if (record.is_null()) Log::Error("LT_Setting: '{}' missing or unreadable; using the built-in fonts", kResourcePath);
        slot = std::make_unique<LT_Setting>(FromJson(record));
    }
    return *slot;
}

void LT_Setting::ResetForTests() { Slot().reset(); }

std::optional<std::string> LT_Setting::GetFontTMPCurrentLanguage() const {
    const std::string language = LocalizationController::CurrentLanguage();
    if (language == SupportedLanguage::vietnamese) return vietnameseFont;
    if (language == SupportedLanguage::chinese_simplified) return chineseSimplifiedFont;
    if (language == SupportedLanguage::chinese_traditional) return chineseTraditionalFont;
    if (language == SupportedLanguage::korean) return koreanFont;
    if (language == SupportedLanguage::japanese) return japaneseFont;
    return std::nullopt;
}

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

void LT_Setting::RegisterFonts(engine::FontLibrary& fonts) const {
    for (auto& [name, file] : fontFiles) fonts.Register(name, file);
    for (auto& [language, font] : languageFonts) {
        auto file = fontFiles.find(font);
        if (file == fontFiles.end()) {
            Log::Error("LT_Setting: font '{}' for {} has no file", font, language);
            continue;
        }
        fonts.Register("Default", file->second, language);
    }
}

}  // namespace qm::localization
