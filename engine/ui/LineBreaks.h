#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace engine::linebreak {

// Whether the text holds a script written without spaces between words (Thai, Lao, Khmer,
// Myanmar, Chinese, Japanese) or with its own line rules (Korean), where breaking at spaces
// alone is wrong.
bool NeedsSegmentation(std::string_view text);

// Byte offsets into `text` (UTF-8) before which a line may break, in increasing order, never 0
// nor text.size(): the Unicode line-breaking rules, with dictionary word breaks for Thai and its
// neighbours, the rules that keep closing punctuation off the start of a Chinese or Japanese
// line, and Korean words kept whole (breaks at spaces, not between syllables). Empty when the rules cannot be loaded (logged once); the caller falls back to spaces.
std::vector<size_t> Opportunities(std::string_view text);

}  // namespace engine::linebreak
