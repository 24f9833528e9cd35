#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The stored tutorial progress: completions per tutorial id, kept as
// {"finishedTutorials": {"<id>": <count>, ...}}.
struct TutorialProgress {
    // The stored text is outside input: anything bigger, deeper or with counts outside
    // 0..kMaxCount is refused rather than trusted.
    static constexpr size_t kMaxBytes = 64 * 1024;
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxCount = 1'000'000;

    std::map<std::string, int> finishedTutorials;

    std::string ToJson() const;
    // The progress the text holds, or nothing with the reason in error. Pure: no engine, no log.
    static std::optional<TutorialProgress> Parse(std::string_view text, std::string& error);
};

}  // namespace qm
