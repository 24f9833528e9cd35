#pragma once
#include <cstdint>

#include "engine/core/Random.h"

namespace bake {

// The engine's portable generator (header only: the bake links no engine library) with the
// draws the painters use. The same seed gives the same numbers on every platform and library,
// which std::uniform_*_distribution does not promise.
class Rng {
public:
    explicit Rng(uint64_t seed) : random_(seed) {}
    uint64_t Next() { return random_.Next(); }
    // Uniform in [0, 1).
    double Unit() { return random_.Unit(); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform integer in [lo, hi].
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }

    static uint64_t Mix(uint64_t a, uint64_t b) { return Rng(a * 0x100000001B3ull ^ b).Next(); }

private:
    engine::Random random_;
};

}  // namespace bake
