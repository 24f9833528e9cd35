#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

// The Unicode bidirectional algorithm (ICU's) for the lines of a label: which stretches read
// right to left and in which order the stretches are drawn. Inside one stretch, shaping
// (HarfBuzz) orders the glyphs in the stretch's direction.
namespace engine::bidi {

// A stretch [begin, end) of a line's UTF-8 bytes at one embedding level; odd levels read right
// to left.
struct Run {
    size_t begin = 0, end = 0;
    int level = 0;
    bool rightToLeft() const { return level % 2 != 0; }
    bool operator==(const Run&) const = default;
};

// Whether a paragraph reads right to left: its first strong character (a letter, or a mark
// such as U+200F) is a right-to-left one. False when it has none.
bool RightToLeftParagraph(std::string_view text);
// Whether the text holds a strong right-to-left character (Hebrew, Arabic and their kin).
bool HasRightToLeft(std::string_view text);
// One line's stretches in reading order, covering the whole line, resolved within a paragraph
// of the given direction. Empty for an empty line.
std::vector<Run> Runs(std::string_view line, bool rightToLeftParagraph);
// The left-to-right drawing order of stretches given in reading order with these levels.
std::vector<size_t> VisualOrder(const std::vector<int>& levels);

}  // namespace engine::bidi
