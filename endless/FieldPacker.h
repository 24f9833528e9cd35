#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "endless/FieldGrid.h"

namespace engine {
class Random;
}

namespace qm {

// The limits of one packing, in cells unless said otherwise.
struct PackingRules {
    int padBottom = 0;         // cells kept free at the bottom and the top of the row scan
    int padLeft = 0;           // cells kept free at the left and the right of the column scan
    float paddingRight = 0;    // the right limit of a free run
    float paddingTop = 0;      // the top limit of a free run
    float xMin = 0, xMax = 0;  // free run widths a slot needs / may use
    float yMin = 0, yMax = 0;  // the same upward
    float fixFirstLine = 0;    // world units: the largest downward shift of a bottom-row picture
};

// A picture's cell footprint, its margin included.
struct Footprint {
    int cellsW = 0;
    int cellsH = 0;
};

struct Placement {
    size_t picture = 0;  // index into the footprints
    int column = 0;
    int row = 0;
    float offset = 0;    // world units the picture sits below its cells (bottom row only)
};

// A free run from a cell: its length and the widest footprint allowed in it. The footprint
// is one cell shorter when the run ends at a taken cell, so neighbours keep a gap.
struct FreeRun {
    int run = 0;
    int fit = 0;
};

// Packs pictures into the grid row by row from the bottom, left to right within a row. The
// footprints are in the atlas's order, by non-decreasing width: a scan stops at the first one
// too wide. Each placement is handed to `place` as soon as it is drawn, so that whatever the
// caller draws for it (a score) follows in the same order on every run. A row in which nothing
// fits is followed by the row one cell higher, so a narrow gap low down does not leave the
// rest of the field empty.
class FieldPacker {
public:
    using PlaceFn = std::function<void(const Placement&)>;

    static void Pack(const PackingRules& rules, const std::vector<Footprint>& footprints,
                     FieldGrid& grid, engine::Random& random, const PlaceFn& place);

    static FreeRun RunRight(const FieldGrid& grid, int column, int row, float cap, float limit);
    static FreeRun RunUp(const FieldGrid& grid, int column, int row, float cap, float limit);
};

}  // namespace qm
