#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A small piece of the Unicode bidirectional algorithm: enough to order the styled and
// per-font runs of one line. Inside a run, shaping (HarfBuzz) already orders the glyphs.
namespace engine::bidi {

enum class Direction { Neutral, Number, LeftToRight, RightToLeft };

// Hebrew, Arabic and their presentation forms.
bool IsRightToLeft(uint32_t cp);
// What a run carries, strongest first: any right-to-left letter, other letters, digits, nothing.
Direction Classify(std::string_view text);
// The direction of the first letter (Neutral when there is none): a paragraph's base direction.
Direction FirstStrong(std::string_view text);
// Left-to-right drawing order of runs given in reading order. Numbers read left to right
// in either direction; neutral runs between two runs of one direction take it, else the base.
std::vector<size_t> VisualOrder(const std::vector<Direction>& runs, bool rightToLeftBase);

}  // namespace engine::bidi
