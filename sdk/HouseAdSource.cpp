/*
 * Serves ads from pictures in the assets folder, with a simulated fill rate and delay. Load makes
 * its random draws on the calling thread and posts the rest to the worker, where Answer picks an
 * index entry, Picture reads and decodes it, and the terms for the format complete the creative.
 * The mutex covers the random generator and the load counter; the index and the picture cache are
 * used from the worker's jobs.
 */
#include "sdk/HouseAdSource.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "sdk/AdPictureDecoder.h"
#include "sdk/HouseAdTerms.h"

namespace qm::sdk {

namespace {

// Limits the PNG file as read, 8,388,608 bytes, not the decoded picture.
constexpr size_t kMaxPictureBytes = 8 << 20;
// A full-screen picture is some 8 MB decoded: keep only the few shown lately (a creative being
// shown holds its own picture whatever the cache drops).
constexpr size_t kCachedPictures = 3;
// Keeps the house draws apart from the game's own draws on the same seed.
constexpr uint64_t kSeedSalt = 0x40E5EADull;

AdLoadOutcome Failed(std::string message) {
    AdLoadOutcome o;
    o.kind = AdLoadOutcome::Kind::Failed;
    o.message = std::move(message);
    return o;
}

}  // namespace

namespace {
// Settled before the source's thread starts, which reads them.
HouseAdSettings Sanitized(HouseAdSettings s) {
    // std::clamp would let a NaN through, so a rate that is not finite becomes 1 first. A rate of
    // 1.5 also ends as 1, and -0.2 as 0.
    s.fillRate = std::clamp(std::isfinite(s.fillRate) ? s.fillRate : 1.0, 0.0, 1.0);
    if (!std::isfinite(s.latencySeconds) || s.latencySeconds < 0) s.latencySeconds = 0;
    return s;
}
}  // namespace

// random_ is seeded from settings_, so settings_ has to be declared before it: members are
// initialised in declaration order.
HouseAdSource::HouseAdSource(HouseAdSettings settings)
    : settings_(Sanitized(std::move(settings))), random_(settings_.seed ^ kSeedSalt), worker_("house ads") {}

HouseAdSource::~HouseAdSource() = default;

void HouseAdSource::Load(AdFormat format, const std::string&, LoadDone done) {
    bool filled = false;
    uint64_t pick = 0, number = 0;
    {
        std::lock_guard lock(mutex_);
        // Two draws a load, filled or not, so one load's outcome never shifts the next one's.
        filled = random_.Unit() < settings_.fillRate;
        pick = random_.Next();
        // Counts loads of every format, filled or not, so no two loads of this source share an id.
        number = ++loads_;
    }
    // Rounded to whole milliseconds: 0.3 s becomes 300. Sanitized has already ruled out negative
    // and non-finite values.
    auto delay = std::chrono::milliseconds(std::llround(settings_.latencySeconds * 1000));
    std::string id = std::string("house-") + AdFormatName(format) + "-" + std::to_string(number);
    worker_.Post(
        [this, format, filled, pick, id = std::move(id), done = std::move(done)] {
            if (!done) return;
            if (!filled) {
                AdLoadOutcome o;
                o.kind = AdLoadOutcome::Kind::NoFill;
                o.message = "the house network has no ad to fill";
                done(std::move(o));
                return;
            }
            done(Answer(format, pick, id));
        },
        delay);
}

AdLoadOutcome HouseAdSource::Answer(AdFormat format, uint64_t pick, const std::string& id) {
    // The index is read on the first filled load. A failure stays in indexError_, so later loads
    // fail with the same message and do not read the file again.
    if (!index_ && indexError_.empty()) {
        HouseAdIndex index;
        if (HouseAdIndex::Load(settings_.assetsDir, index, indexError_))
            index_ = std::move(index);
        else
            engine::Log::Error("House ads: {}", indexError_);
    }
    if (!index_) return Failed(indexError_);

    const HouseAdIndex::Entry* entry = nullptr;
    if (format == AdFormat::Banner) {
        // Banners are drawn from the whole list; neither the screen size nor what they promote
        // plays a part.
        if (!index_->banner.empty()) entry = &index_->banner[pick % index_->banner.size()];
    } else {
        // Draws what to promote first and the size second, so a story baked in more sizes does not
        // come up more often. With 3 names a pick of 7 gives index 1.
        auto promoted = index_->Promoted();
        if (!promoted.empty())
            entry = index_->NearestFullscreen(promoted[pick % promoted.size()], settings_.screenWidth,
                                              settings_.screenHeight);
    }
    if (!entry) return Failed(std::string("the house-ad index has no ") + AdFormatName(format) + " picture");
    std::string error;
    auto picture = Picture(*entry, error);
    if (!picture) return Failed(error);

    HouseAdTerms terms = HouseAdTerms::For(format);
    AdCreative c;
    c.id = id;
    c.picture = std::move(picture);
    c.durationSeconds = terms.durationSeconds;
    c.valueMicros = terms.valueMicros;
    c.currency = HouseAdTerms::kCurrency;
    c.precision = HouseAdTerms::kPrecision;
    c.reward = terms.reward;
    AdLoadOutcome o;
    o.kind = AdLoadOutcome::Kind::Filled;
    o.creative = std::move(c);
    return o;
}

// Runs on the worker as part of Answer. Failures are not cached, so the next load of the same
// entry tries the file again.
std::shared_ptr<const AdPicture> HouseAdSource::Picture(const HouseAdIndex::Entry& entry, std::string& error) {
    if (auto it = pictures_.find(entry.file); it != pictures_.end()) return it->second;
    auto file = engine::Files::ReadFile(settings_.assetsDir + "/" + entry.file, kMaxPictureBytes);
    if (!file.ok()) {
        error = "the house ad " + entry.file + " is " + file.Describe();
        engine::Log::Error("House ads: {}", error);
        return nullptr;
    }
    auto decoded = AdPictureDecoder::DecodePng(file.bytes);
    if (!decoded.picture) {
        error = "the house ad " + entry.file + ": " + decoded.error;
        engine::Log::Error("House ads: {}", error);
        return nullptr;
    }
    // Drops the whole cache when full: a fourth distinct picture clears the three held and is then
    // the only one kept.
    if (pictures_.size() >= kCachedPictures) pictures_.clear();
    pictures_[entry.file] = decoded.picture;
    return decoded.picture;
}

void HouseAdSource::ReportImpression(const std::string& adId) { engine::Log::Info("House ads: impression of {}", adId); }

}  // namespace qm::sdk
