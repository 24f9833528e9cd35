#include "engine/ui/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

#include "engine/core/Log.h"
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
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    breaks->setText(unicode);

    // Map UTF-16 positions back to UTF-8 offsets by walking both in step. Malformed bytes
    // become one U+FFFD each in ICU's reading, as they are one code point in ours.
    size_t byte = 0;
    int32_t unit = 0;
    for (int32_t at = breaks->next(); at != icu::BreakIterator::DONE; at = breaks->next()) {
        while (unit < at && byte < text.size()) {
            const uint32_t cp = utf8::Next(text, byte);
            unit += cp > 0xFFFF ? 2 : 1;
        }
        if (byte > 0 && byte < text.size() && (out.empty() || out.back() < byte)) out.push_back(byte);
    }
    return out;
}

}  // namespace engine::linebreak
