#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/AdSource.h"
#include "sdk/WorkerThread.h"

namespace qm::testing {

// An ad source whose answers a test scripts per format, answered on a thread of its own like
// the real sources. Held loads wait until the test releases them.
class ScriptedAdSource : public sdk::AdSource {
public:
    enum class Answer { Fill, NoFill, Fail, Hold };
    struct Shared {
        std::mutex mutex;
        std::map<sdk::AdFormat, Answer> answers;
        std::vector<std::string> loads;        // "<format> <unit>"
        std::vector<std::string> impressions;  // ad ids
        std::vector<LoadDone> held;
        double durationSeconds = 2;
        int served = 0;
    };

    explicit ScriptedAdSource(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    void Load(sdk::AdFormat format, const std::string& adUnit, LoadDone done) override;
    void ReportImpression(const std::string& adId) override;

    // Answers every held load with a fill (on the source's thread).
    void ReleaseHeld();

private:
    std::shared_ptr<Shared> shared_;
    sdk::WorkerThread worker_{"scripted-ads"};
};

}  // namespace qm::testing
