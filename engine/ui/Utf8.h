#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::utf8 {

// The code point starting at byte i, moving i past it. Malformed bytes read as themselves
// so that bad text still shows and every byte is consumed once.
uint32_t Next(std::string_view text, size_t& i);
// Combining marks and joiners (Thai vowel and tone marks, Arabic harakat, accents, ZWJ,
// variation selectors): they belong to the letter before them.
bool IsMark(uint32_t cp);

}  // namespace engine::utf8
