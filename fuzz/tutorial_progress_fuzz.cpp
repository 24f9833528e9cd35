// libFuzzer target: the stored tutorial progress must never crash the reader, and whatever it
// accepts must write back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/Tutorial/TutorialProgress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    auto progress = qm::TutorialProgress::Parse(text, error);
    if (!progress) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (const auto& [id, count] : progress->finishedTutorials)
        if (count < 0 || count > qm::TutorialProgress::kMaxCount) std::abort();
    const std::string written = progress->ToJson();
    auto back = qm::TutorialProgress::Parse(written, error);
    if (!back || back->ToJson() != written) std::abort();
    return 0;
}
