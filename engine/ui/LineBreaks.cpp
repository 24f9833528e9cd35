#include "engine/ui/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/Utf16.h"
#include "engine/ui/Utf8.h"

namespace engine::linebreak {

namespace {

bool SegmentedScript(uint32_t cp) {
    return (cp >= 0x0E00 && cp <= 0x0EFF) ||  // Thai, Lao
           (cp >= 0x1000 && cp <= 0x109F) ||  // Myanmar
           (cp >= 0x1780 && cp <= 0x17FF) ||  // Khmer
           (cp >= 0x1100 && cp <= 0x11FF) ||  // Hangul Jamo
           (cp >= 0x2E80 && cp <= 0x9FFF) ||  // CJK punctuation, kana, ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);  // CJK extensions
}

// Building the rules is far dearer than cloning them, so each thread keeps one prototype.
std::unique_ptr<icu::BreakIterator> NewLineIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> prototype;
    thread_local bool failed = false;
    if (!prototype && !failed) {
        UErrorCode status = U_ZERO_ERROR;
        prototype.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !prototype) {
            Log::Error("Line breaking rules are unavailable ({}); breaking at spaces only", u_errorName(status));
            prototype.reset();
            failed = true;
        }
    }
    return prototype ? std::unique_ptr<icu::BreakIterator>(prototype->clone()) : nullptr;
}

// Letters, digits and syllables: what CSS "word-break: keep-all" keeps together.
bool WordPart(UChar32 cp) {
    switch (u_getIntPropertyValue(cp, UCHAR_LINE_BREAK)) {
        case U_LB_ALPHABETIC:
        case U_LB_AMBIGUOUS:
        case U_LB_NUMERIC:
        case U_LB_IDEOGRAPHIC:
        case U_LB_H2:
        case U_LB_H3:
        case U_LB_JL:
        case U_LB_JV:
        case U_LB_JT:
            return true;
        default:
            return false;
    }
}

bool IsHangul(UChar32 cp) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(cp, &status) == USCRIPT_HANGUL;
}

// Korean keeps its words whole and wraps at spaces ("keep-all"), which ICU's line rules do not
// do by themselves: no break between two word parts when one of them is Hangul. Chinese and
// Japanese still break between their characters.
bool KeptTogether(const std::u16string& units, int32_t at) {
    UChar32 before = 0, after = 0;
    U16_GET(units.data(), 0, at - 1, static_cast<int32_t>(units.size()), before);
    U16_GET(units.data(), 0, at, static_cast<int32_t>(units.size()), after);
    return (IsHangul(before) || IsHangul(after)) && WordPart(before) && WordPart(after);
}

}  // namespace

bool NeedsSegmentation(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        if (SegmentedScript(utf8::Next(text, i))) return true;
    }
    return false;
}

std::vector<size_t> Opportunities(std::string_view text) {
    std::vector<size_t> out;
    if (text.empty()) return out;
    std::unique_ptr<icu::BreakIterator> breaks = NewLineIterator();
    if (!breaks) return out;
    const utf16::Text unicode = utf16::FromUtf8(text);
    const auto length = static_cast<int32_t>(unicode.units.size());
    const icu::UnicodeString view(false, unicode.units.data(), length);  // read in place: outlives the iterator's use
    breaks->setText(view);
    for (int32_t at = breaks->next(); at != icu::BreakIterator::DONE; at = breaks->next()) {
        if (at <= 0 || at >= length || KeptTogether(unicode.units, at)) continue;
        out.push_back(unicode.byteAt[static_cast<size_t>(at)]);
    }
    return out;
}

}  // namespace engine::linebreak
