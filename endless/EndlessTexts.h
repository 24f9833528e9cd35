#pragma once
#include <string>

namespace qm {

// The run's texts that carry numbers, kept apart from the components that show them.
namespace endless_texts {

// "{0: 00} : {1: 00}": minutes and seconds, each one space and at least two digits. At or below
// zero the clock shows kTimeOut instead.
std::string Clock(int timeSec);
inline constexpr const char* kTimeOut = "00 : 00";
// "Scores : {0: 0000}".
std::string Score(int score);
// "Hight score : {0: 0000}".
std::string HighScore(int best);
// "Score: +{0}" for a gain, "Score: {0}" otherwise.
std::string ScoreEffect(int score);
// "Time: +{0}s" for a gain, "Time: {0}s" otherwise.
std::string TimeEffect(int seconds);
// The analytics band of a score, "1 - 250", "251 - 500", …; 0 falls in the first band.
std::string ScoreRank(int score);

}  // namespace endless_texts

}  // namespace qm
