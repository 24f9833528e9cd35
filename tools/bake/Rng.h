#pragma once
#include <cstdint>

namespace bake {

// Small deterministic generator (splitmix64): the same seed gives the same numbers on every
// platform and library, which std::uniform_*_distribution does not promise.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform integer in [lo, hi].
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }

    static uint64_t Mix(uint64_t a, uint64_t b) { return Rng(a * 0x100000001B3ull ^ b).Next(); }

private:
    uint64_t state_;
};

}  // namespace bake
