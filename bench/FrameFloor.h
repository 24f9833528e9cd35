#pragma once
// The floor of a software frame's memory traffic: a memcpy of as many pixels as the frame
// wrote, in rows of the screen's width from a frame-sized picture into a frame-sized buffer.
// A stricter second floor copies every row from one cached row instead, as a painter whose
// sources are all small cached textures would at the least. Benchmarks time both beside the
// frame in one run (TimeAgainstFloors), so that all three see the same load on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench_floor {

class FrameFloor {
public:
    FrameFloor(size_t width, size_t height)
        : width_(width), height_(height), row_(width, 0x80FF8040u), picture_(width * height, 0x80FF8040u),
          target_(width * height) {}

    // Copies `pixels` pixels from the picture and returns the time it took in milliseconds.
    double CopyMs(uint64_t pixels) { return TimeMs(pixels, [this](size_t y) { return picture_.data() + y * width_; }); }
    // The same from the one cached row.
    double CachedRowCopyMs(uint64_t pixels) { return TimeMs(pixels, [this](size_t) { return row_.data(); }); }

private:
    template <class SourceRow>
    double TimeMs(uint64_t pixels, SourceRow sourceRow) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t y = 0; pixels > 0; y = (y + 1) % height_) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(pixels, width_));
            std::memcpy(target_.data() + y * width_, sourceRow(y), n * sizeof(uint32_t));
            pixels -= n;
        }
        benchmark::DoNotOptimize(target_.data());
        benchmark::ClobberMemory();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    size_t width_, height_;
    std::vector<uint32_t> row_, picture_, target_;
};

inline double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// Each benchmark iteration is a round of frames, then as many copies of each floor: each sees
// the caches as one of its own kind leaves them (a frame after a frame, as in the game; a
// picture copied after every frame made the frame a quarter slower), and rounds are short
// enough that all three see the same load. prepare() runs untimed before each frame;
// drawFrame() draws it and returns how many pixels it drew. Counters: the medians in
// milliseconds and the frame over each floor.
template <class Prepare, class DrawFrame>
void TimeAgainstFloors(benchmark::State& state, FrameFloor& copy, Prepare prepare, DrawFrame drawFrame) {
    constexpr int kRound = 8;
    using Clock = std::chrono::steady_clock;
    std::vector<double> frame, floor, cachedRowFloor;
    uint64_t drawn[kRound] = {};
    for (auto _ : state) {
        for (uint64_t& pixels : drawn) {
            prepare();
            const auto start = Clock::now();
            pixels = drawFrame();
            frame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        for (const uint64_t pixels : drawn) floor.push_back(copy.CopyMs(pixels));
        for (const uint64_t pixels : drawn) cachedRowFloor.push_back(copy.CachedRowCopyMs(pixels));
    }
    const double frameMs = Median(frame), floorMs = Median(floor), cachedMs = Median(cachedRowFloor);
    state.counters["frame_ms"] = frameMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["frame_over_floor"] = floorMs > 0 ? frameMs / floorMs : 0;
    state.counters["cached_row_floor_ms"] = cachedMs;
    state.counters["frame_over_cached_row_floor"] = cachedMs > 0 ? frameMs / cachedMs : 0;
}

}  // namespace bench_floor
