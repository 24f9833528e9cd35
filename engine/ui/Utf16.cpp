/*
 * Converts UTF-8 to UTF-16 and records where each unit came from, so that offsets found in the
 * UTF-16 text can be mapped back to bytes.
 */
#include "engine/ui/Utf16.h"

#include <cstdint>

#include "engine/ui/Utf8.h"

namespace engine::utf16 {

Text FromUtf8(std::string_view text) {
    Text out;
    out.units.reserve(text.size());
    out.byteAt.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        uint32_t cp = utf8::Next(text, i);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp > 0xFFFF) {
            // U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00; both units map to the same
            // byte.
            cp -= 0x10000;
            out.units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            out.byteAt.insert(out.byteAt.end(), 2, start);
        } else {
            out.units.push_back(static_cast<char16_t>(cp));
            out.byteAt.push_back(start);
        }
    }
    out.byteAt.push_back(text.size());
    return out;
}

}  // namespace engine::utf16
