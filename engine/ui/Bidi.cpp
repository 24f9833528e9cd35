/*
 * Wraps ICU's bidirectional functions for UTF-8 text by converting it to UTF-16 and mapping the
 * results back to byte offsets. RightToLeftParagraph gives the direction that Runs needs to split
 * a line, and the levels of those runs are what VisualOrder takes. If ICU fails, Runs still
 * returns the whole line as one run at the base level.
 */
#include "engine/ui/Bidi.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <memory>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/ui/Utf16.h"
#include "engine/ui/Utf8.h"

namespace engine::bidi {

namespace {
// Lets unique_ptr close the ICU object on every way out, the failure return included.
struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

int BaseLevel(bool rightToLeft) { return rightToLeft ? 1 : 0; }
}  // namespace

bool RightToLeftParagraph(std::string_view text) {
    const utf16::Text unicode = utf16::FromUtf8(text);
    // Text without a strong character gives UBIDI_NEUTRAL, which counts as not right to left.
    return ubidi_getBaseDirection(unicode.units.data(), static_cast<int32_t>(unicode.units.size())) == UBIDI_RTL;
}

bool HasRightToLeft(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        // A byte below 0x80 is a whole ASCII character and never right to left, so it needs no
        // decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const UCharDirection d = u_charDirection(static_cast<UChar32>(utf8::Next(text, i)));
        if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return true;
    }
    return false;
}

std::vector<Run> Runs(std::string_view line, bool rightToLeftParagraph) {
    if (line.empty()) return {};
    const Run whole{0, line.size(), BaseLevel(rightToLeftParagraph)};
    // Left-to-right text without a right-to-left letter has nothing to reorder.
    if (!rightToLeftParagraph && !HasRightToLeft(line)) return {whole};
    // A right-to-left paragraph comes here even without such letters: in "abc!" the letters get
    // level 2 and the mark level 1, which makes two runs.
    const utf16::Text unicode = utf16::FromUtf8(line);
    const auto length = static_cast<int32_t>(unicode.units.size());
    UErrorCode status = U_ZERO_ERROR;
    // ICU keeps a pointer to the text instead of copying it, so unicode must outlive bidi; being
    // declared earlier, it is destroyed later.
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(length, 0, &status));
    if (U_SUCCESS(status))
        ubidi_setPara(bidi.get(), unicode.units.data(), length,
                      static_cast<UBiDiLevel>(BaseLevel(rightToLeftParagraph)), nullptr, &status);
    if (U_FAILURE(status)) {
        Log::Warning("Bidirectional ordering failed ({}); the line keeps its reading order", u_errorName(status));
        return {whole};
    }
    std::vector<Run> runs;
    for (int32_t at = 0; at < length;) {
        int32_t limit = length;
        UBiDiLevel level = 0;
        ubidi_getLogicalRun(bidi.get(), at, &limit, &level);
        if (limit <= at) break;  // cannot happen; never loop for ever
        // limit can equal length, so byteAt needs an entry past the last unit. If a two-byte
        // letter comes before "a", units [1, 2) become bytes [2, 3).
        runs.push_back({unicode.byteAt[static_cast<size_t>(at)], unicode.byteAt[static_cast<size_t>(limit)], level});
        at = limit;
    }
    return runs;
}

std::vector<size_t> VisualOrder(const std::vector<int>& levels) {
    std::vector<size_t> order(levels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (levels.size() < 2) return order;
    std::vector<UBiDiLevel> bidiLevels;
    for (int level : levels) bidiLevels.push_back(static_cast<UBiDiLevel>(level));
    std::vector<int32_t> map(levels.size());
    // map[i] is the reading-order index of the stretch drawn at place i: levels 0, 1, 1, 0 give 0,
    // 2, 1, 3.
    ubidi_reorderVisual(bidiLevels.data(), static_cast<int32_t>(levels.size()), map.data());
    for (size_t i = 0; i < map.size(); ++i) order[i] = static_cast<size_t>(map[i]);
    return order;
}

}  // namespace engine::bidi
