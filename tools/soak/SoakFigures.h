#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qm::soak {

// One frame of a soak run: which pass and stop it belongs to and how long it took (the
// engine's step: update, draw list, drawing), in milliseconds.
struct FrameTime {
    int pass = 0;
    int stop = 0;
    double ms = 0;
};

// The resident memory at one moment, sampled once a second.
struct MemorySample {
    int pass = 0;
    double seconds = 0;  // since the run started
    double residentMiB = 0;
};

// What a soak run is held to: no frame over 700 ms, at most 1 % over a 60 Hz frame, and
// memory flat after the first pass through the content.
struct SoakVerdict {
    size_t frames = 0;
    double worstMs = 0;
    double shareOverFrame = 0;  // of the frames over 16.7 ms
    std::vector<double> peakMiBByPass;
    // How far a pass's peak rose above every pass before it, from the third pass on. The
    // first pass fills caches, and only the second sees the change from the last scene back
    // to the first: from then on the memory must not grow.
    double growthMiB = 0;
    bool met = false;
    std::string Describe() const;
};

inline constexpr double kFrameBudgetMs = 1000.0 / 60.0;
inline constexpr double kWorstFrameMs = 700;
inline constexpr double kMaxShareOverFrame = 0.01;
// Allocator slack: growth below this counts as flat.
inline constexpr double kFlatMiB = 4;

// The verdict of a run of passes passes; fewer than three cannot show growth.
SoakVerdict Judge(const std::vector<FrameTime>& frames, const std::vector<MemorySample>& memory, int passes);

}  // namespace qm::soak
