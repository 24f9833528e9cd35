#include "endless/FieldPacker.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace qm {

namespace {

constexpr int kNoStep = 9999;

// Walks from `start` along one axis. `size` is the grid's extent on that axis, `limit` the
// padding before its far edge, `cap` the longest run worth measuring.
template <typename IsFree>
FreeRun Measure(int start, int size, float cap, float limit, IsFree isFree) {
    if (cap <= 0) return {};
    for (int k = 0;; ++k) {
        if (static_cast<float>(size - 1) - limit <= static_cast<float>(start + k)) return {k, k};
        if (!isFree(start + k + 1)) return {k + 1, k};
        if (!(cap > static_cast<float>(k + 1))) return {k + 1, k + 1};
    }
}

}  // namespace

FreeRun FieldPacker::RunRight(const FieldGrid& grid, int column, int row, float cap, float limit) {
    return Measure(column, grid.width(), cap, limit, [&](int c) { return grid.IsFree(c, row); });
}

FreeRun FieldPacker::RunUp(const FieldGrid& grid, int column, int row, float cap, float limit) {
    return Measure(row, grid.height(), cap, limit, [&](int r) { return grid.IsFree(column, r); });
}

void FieldPacker::Pack(const PackingRules& rules, const std::vector<Footprint>& footprints,
                       FieldGrid& grid, engine::Random& random, const PlaceFn& place) {
    const int padB = rules.padBottom;
    const int padL = rules.padLeft;
    std::vector<size_t> candidates;
    candidates.reserve(footprints.size());
    for (int y = padB; y < grid.height() - padB;) {
        int step = kNoStep;
        if (grid.width() - padL > padL) {
            for (int x = padL; x < grid.width() - padL;) {
                if (!grid.IsFree(x, y)) {
                    ++x;
                    continue;
                }
                const FreeRun across = RunRight(grid, x, y, rules.xMax, rules.paddingRight);
                if (rules.xMin > static_cast<float>(across.run)) {
                    x += across.run + 1;
                    continue;
                }
                const FreeRun up = RunUp(grid, x, y, rules.yMax, rules.paddingTop);
                if (rules.yMin > static_cast<float>(up.run)) {
                    x += across.run + 1;
                    continue;
                }
                candidates.clear();
                for (size_t i = 0; i < footprints.size(); ++i) {
                    if (footprints[i].cellsW > across.fit) break;
                    if (footprints[i].cellsH <= up.fit) candidates.push_back(i);
                }
                if (candidates.empty()) {
                    x += across.run + 1;
                    continue;
                }
                Placement p;
                p.picture = candidates[random.Index(candidates.size())];
                p.column = x;
                p.row = y;
                if (y == padB) p.offset = random.Range(0, rules.fixFirstLine);
                const Footprint& f = footprints[p.picture];
                grid.Take(x, y, f.cellsW, f.cellsH);
                place(p);
                step = std::min(step, f.cellsH);
                x += f.cellsW;
            }
        }
        // A row that took nothing moves up by one cell rather than end the packing: the free
        // runs widen as the row passes the tops of its neighbours, and the field above still
        // fills.
        y += step == kNoStep ? 1 : step;
    }
}

}  // namespace qm
