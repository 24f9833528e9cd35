#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Small seeded generator (splitmix64) with its own ways of drawing: the same seed makes the
// same numbers with every compiler and standard library, which std::mt19937 fed through
// std::uniform_*_distribution does not promise.
class Random {
public:
    explicit Random(uint64_t seed = 0) : state_(seed) {}

    void Seed(uint64_t seed) { state_ = seed; }

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Unit()); }
    // Uniform in [0, count); 0 when count is 0. Draws again rather than favour low values.
    size_t Index(size_t count) {
        if (count <= 1) return 0;
        const uint64_t n = count;
        const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        uint64_t x = Next();
        while (x >= limit) x = Next();
        return static_cast<size_t>(x % n);
    }
private:
    uint64_t state_;
};

}  // namespace engine
