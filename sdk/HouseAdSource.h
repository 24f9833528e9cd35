#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "sdk/AdSource.h"
#include "sdk/HouseAdIndex.h"
#include "sdk/WorkerThread.h"

namespace qm::sdk {

struct HouseAdSettings {
    std::string assetsDir;         // the packed assets holding HouseAdIndex::kPath
    double fillRate = 1;           // share of loads that fill, 0..1
    double latencySeconds = 0.3;   // how long a load takes
    uint64_t seed = 0;             // the game's seed: the same seed fills the same loads alike
    int screenWidth = 1080;        // the full-screen picture nearest this aspect is shown
    int screenHeight = 1920;
};

// The embedded ad network: cross-promotion pictures for our stories and the endless mode,
// baked with the game. Whether a load fills and what it promotes are drawn in Load, in the
// order of the calls, from a generator of the source's own seeded from the game's seed; the
// answer follows after the latency on the source's thread, which also reads and decodes the
// pictures, keeping the last few decoded.
class HouseAdSource : public AdSource {
  public:
    explicit HouseAdSource(HouseAdSettings settings);
    ~HouseAdSource() override;

    void Load(AdFormat format, const std::string& adUnit, LoadDone done) override;
    void ReportImpression(const std::string& adId) override;

  private:
    AdLoadOutcome Answer(AdFormat format, uint64_t pick, const std::string& id);
    std::shared_ptr<const AdPicture> Picture(const HouseAdIndex::Entry& entry, std::string& error);

    HouseAdSettings settings_;
    std::mutex mutex_;  // guards the draws
    engine::Random random_;
    uint64_t loads_ = 0;
    // Read on the source's thread only.
    std::optional<HouseAdIndex> index_;
    std::string indexError_;
    std::map<std::string, std::shared_ptr<const AdPicture>> pictures_;
    WorkerThread worker_;  // last: joined before what its jobs touch goes
};

}  // namespace qm::sdk
