/*
 * Reduces the frame times and memory samples of a soak run to a verdict and words it as one line.
 * Judge fills the figures and compares them with the limits; Describe only formats what Judge
 * stored.
 */
#include "tools/soak/SoakFigures.h"

#include <fmt/format.h>

#include <algorithm>

namespace qm::soak {

SoakVerdict Judge(const std::vector<FrameTime>& frames, const std::vector<MemorySample>& memory, int passes) {
    SoakVerdict v;
    v.frames = frames.size();
    size_t over = 0;
    for (const FrameTime& f : frames) {
        v.worstMs = std::max(v.worstMs, f.ms);
        if (f.ms > kFrameBudgetMs) ++over;
    }
    v.shareOverFrame = frames.empty() ? 0 : static_cast<double>(over) / static_cast<double>(frames.size());
    // A negative pass count gives an empty list, and a pass without samples keeps a peak of 0.
    v.peakMiBByPass.assign(static_cast<size_t>(std::max(passes, 0)), 0.0);
    for (const MemorySample& m : memory)
        if (m.pass >= 0 && m.pass < passes)
            v.peakMiBByPass[static_cast<size_t>(m.pass)] = std::max(v.peakMiBByPass[static_cast<size_t>(m.pass)], m.residentMiB);
    // Starts from the second pass. Peaks 100, 120, 123, 121, 125 give rises of 3, none and 2 over
    // the highest so far, so growthMiB is 3 and within the limit of 4.
    double highest = v.peakMiBByPass.size() > 1 ? v.peakMiBByPass[1] : 0;
    for (size_t k = 2; k < v.peakMiBByPass.size(); ++k) {
        v.growthMiB = std::max(v.growthMiB, v.peakMiBByPass[k] - highest);
        highest = std::max(highest, v.peakMiBByPass[k]);
    }
    // A run without frames does not meet the goals, although its figures are all zero.
    v.met = !frames.empty() && v.worstMs <= kWorstFrameMs && v.shareOverFrame <= kMaxShareOverFrame &&
            v.growthMiB <= kFlatMiB;
    return v;
}

std::string SoakVerdict::Describe() const {
    std::string peaks;
    for (double p : peakMiBByPass) peaks += fmt::format("{}{:.1f}", peaks.empty() ? "" : ", ", p);
    return fmt::format(
        "{} frames; worst {:.1f} ms (limit {:.0f}); {:.2f}% over {:.1f} ms (limit {:.0f}%); resident peak by pass "
        "[{}] MiB, growth from the second pass on {:.1f} MiB (limit {:.0f}): {}",
        frames, worstMs, kWorstFrameMs, 100 * shareOverFrame, kFrameBudgetMs, 100 * kMaxShareOverFrame, peaks,
        growthMiB, kFlatMiB, met ? "goals met" : "GOALS NOT MET");
}

}  // namespace qm::soak
