#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bake/Canvas.h"

namespace bake {

class ObjectArt;

// The endless mode's field pictures: object art trimmed to its visible part and drawn at
// varied sizes, ordered by non-decreasing width (the field's candidate scans rely on it).
class EndlessPictures {
  public:
    static constexpr int kMinSide = 56;
    static constexpr int kMaxSide = 150;

    // `count` pictures from the art codes (used in turn; each code at most once when enough).
    static std::vector<Canvas> Make(const std::vector<std::string>& codes, int count,
                                    ObjectArt& art, uint64_t seed);
    // The smallest rectangle holding every visible pixel.
    static Canvas Trim(const Canvas& c);
};

}  // namespace bake
