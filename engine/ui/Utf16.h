#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf16 {

// UTF-8 text in the UTF-16 form ICU reads, code point by code point as utf8::Next reads it (a
// value that is no code point becomes U+FFFD), with the way back to byte offsets.
struct Text {
    std::u16string units;
    // For each unit, the byte offset of the code point it belongs to; then the text's size.
    std::vector<size_t> byteAt;
};
Text FromUtf8(std::string_view text);

}  // namespace engine::utf16
