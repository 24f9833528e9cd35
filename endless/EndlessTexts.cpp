#include "endless/EndlessTexts.h"

#include <fmt/format.h>

namespace qm::endless_texts {

namespace {

// One space, then the number padded with zeros: the custom format "{0: 00}" of the layout.
std::string Padded(int value, int digits) {
    return value < 0 ? fmt::format(" -{:0{}d}", -static_cast<long long>(value), digits)
                     : fmt::format(" {:0{}d}", value, digits);
}

}  // namespace

std::string Clock(int timeSec) { return Padded(timeSec / 60, 2) + " : " + Padded(timeSec % 60, 2); }

std::string Score(int score) { return "Scores : " + Padded(score, 4); }

std::string HighScore(int best) { return "Hight score : " + Padded(best, 4); }

std::string ScoreEffect(int score) { return score > 0 ? fmt::format("Score: +{}", score) : fmt::format("Score: {}", score); }

std::string TimeEffect(int seconds) {
    return seconds > 0 ? fmt::format("Time: +{}s", seconds) : fmt::format("Time: {}s", seconds);
}

std::string ScoreRank(int score) {
    // Truncating division: scores 0 and 1..250 share the first band.
    const long long band = (static_cast<long long>(score) - 1) / 250 * 250;
    return fmt::format("{} - {}", band + 1, band + 250);
}

}  // namespace qm::endless_texts
