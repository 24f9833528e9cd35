/*
 * Computes noise that depends only on the seed and the coordinates. Fractal adds up Sample calls
 * at rising frequency, and Sample blends the Lattice values at the four corners of a cell.
 */
#include "tools/bake/Noise.h"

#include <cmath>

namespace bake {

double Noise::Lattice(int64_t x, int64_t y) const {
    uint64_t h = seed_ ^ (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^
                 (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    // The top 53 bits divided by 2^53 give a value in [0, 1).
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

double Noise::Sample(double x, double y) const {
    double fx = std::floor(x), fy = std::floor(y);
    auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothstep flattens the slope at cell edges, so neighbouring cells join without a crease:
    // 0.25 becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = Lattice(ix, iy), b = Lattice(ix + 1, iy);
    double c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Noise::Fractal(double x, double y, int octaves) const {
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Sample(x, y) * weight;
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    return total > 0 ? sum / total : 0;
}

}  // namespace bake
