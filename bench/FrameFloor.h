#pragma once
// The floor of a software frame's memory traffic: a memcpy of as many pixels as the frame
// wrote, in rows of the screen's width from one cached row into a frame-sized buffer (as
// sprites are copied from small textures into the frame). Benchmarks time it beside the frame,
// alternating in one run, so that both see the same load on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench_floor {

class FrameFloor {
public:
    FrameFloor(size_t width, size_t height) : width_(width), height_(height), source_(width, 0x80FF8040u), target_(width * height) {}

    // Copies `pixels` pixels and returns the time it took in milliseconds.
    double CopyMs(uint64_t pixels) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t y = 0; pixels > 0; y = (y + 1) % height_) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(pixels, width_));
            std::memcpy(target_.data() + y * width_, source_.data(), n * sizeof(uint32_t));
            pixels -= n;
        }
        benchmark::DoNotOptimize(target_.data());
        benchmark::ClobberMemory();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    size_t width_, height_;
    std::vector<uint32_t> source_, target_;
};

inline double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

}  // namespace bench_floor
