/*
 * Answers ad loads from a script that the test holds through the Shared block. Load records the
 * request and picks the answer under the mutex, then posts the callback to the worker thread; held
 * loads are parked until ReleaseHeld posts them. The mutex guards the script, the records and the
 * serial counter.
 */
#include "tests/ads/ScriptedAdSource.h"

namespace qm::testing {

namespace {

// The serial makes ids distinct, since each fill raises the counter first.
sdk::AdLoadOutcome Filled(sdk::AdFormat format, int serial, double duration) {
    auto picture = std::make_shared<sdk::AdPicture>();
    picture->width = 4;
    picture->height = 4;
    // Four bytes for each of the 4 by 4 pixels, 64 in all.
    picture->rgba.assign(4 * 4 * 4, 200);
    sdk::AdCreative creative;
    creative.id = std::string(sdk::AdFormatName(format)) + "-" + std::to_string(serial);
    creative.picture = picture;
    creative.durationSeconds = duration;
    creative.valueMicros = 1500000;
    creative.currency = "USD";
    creative.precision = 3;
    if (format == sdk::AdFormat::Rewarded || format == sdk::AdFormat::RewardedInterstitial)
        creative.reward = sdk::AdReward{"hint", 1};
    sdk::AdLoadOutcome outcome;
    outcome.kind = sdk::AdLoadOutcome::Kind::Filled;
    outcome.creative = std::move(creative);
    return outcome;
}

}  // namespace

void ScriptedAdSource::Load(sdk::AdFormat format, const std::string& adUnit, LoadDone done) {
    Answer answer = Answer::Fill;
    sdk::AdLoadOutcome outcome;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->loads.push_back(std::string(sdk::AdFormatName(format)) + " " + adUnit);
        if (auto it = shared_->answers.find(format); it != shared_->answers.end()) answer = it->second;
        if (answer == Answer::Hold) {
            // Serial and duration are fixed when the load is asked for, so later changes to the
            // script do not alter a held ad.
            const int serial = ++shared_->served;
            const double duration = shared_->durationSeconds;
            shared_->held.push_back([format, done, serial, duration](sdk::AdLoadOutcome) {
                done(Filled(format, serial, duration));
            });
            return;
        }
        if (answer == Answer::Fill) outcome = Filled(format, ++shared_->served, shared_->durationSeconds);
    }
    if (answer == Answer::NoFill) {
        outcome.kind = sdk::AdLoadOutcome::Kind::NoFill;
        outcome.message = "no fill";
    } else if (answer == Answer::Fail) {
        outcome.kind = sdk::AdLoadOutcome::Kind::Failed;
        outcome.message = "server said 500";
    }
    // Posted after the lock is released, so a callback may start another load without deadlock.
    worker_.Post([done, outcome] { done(outcome); });
}

void ScriptedAdSource::ReportImpression(const std::string& adId) {
    std::lock_guard lock(shared_->mutex);
    shared_->impressions.push_back(adId);
}

void ScriptedAdSource::ReleaseHeld() {
    std::vector<LoadDone> held;
    {
        std::lock_guard lock(shared_->mutex);
        // Swapping empties the list in one step, so no held load is answered twice.
        held.swap(shared_->held);
    }
    // The empty outcome is ignored; the stored function builds its own fill.
    for (auto& done : held) worker_.Post([done] { done({}); });
}

}  // namespace qm::testing
