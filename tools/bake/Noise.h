#pragma once
#include <cstdint>

namespace bake {

// Smooth value noise on an integer lattice, hashed from a seed (no tables, so any seed is cheap).
class Noise {
public:
    explicit Noise(uint64_t seed) : seed_(seed) {}
    // In [0, 1]; one lattice cell per unit.
    double Sample(double x, double y) const;
    // Sum of octaves, each twice as fine and half as strong; in [0, 1].
    double Fractal(double x, double y, int octaves) const;

private:
    double Lattice(int64_t x, int64_t y) const;
    uint64_t seed_;
};

}  // namespace bake
