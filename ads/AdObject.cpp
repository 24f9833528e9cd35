/*
 * Turns the events of a rewarded ad into one result for its callback. OnUserEarnedReward,
 * OnAdClosed and OnAdFailedToShow record what happened in a shared ledger, and whichever of them
 * settles the outcome calls Deliver. A close without an earn starts a timed wait that shares the
 * ledger, so either a late earn or the end of the wait decides the result.
 */
#include "ads/AdObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qm {

const char* ToString(AdObjectState state) {
    switch (state) {
        case AdObjectState::None: return "None";
        case AdObjectState::Loading: return "Loading";
        case AdObjectState::Ready: return "Ready";
        case AdObjectState::Showing: return "Showing";
        case AdObjectState::Shown: return "Shown";
        case AdObjectState::Closed: return "Closed";
        case AdObjectState::LoadFailed: return "LoadFailed";
        case AdObjectState::ShowFailed: return "ShowFailed";
    }
    return "None";
}

// Shared with the grace wait, which may outlive the ad object.
struct RewardAdObject::Ledger {
    AdPlacement::Type placement;
    bool earned = false;
    bool closed = false;
    bool delivered = false;
    RewardDelegate pending;  // the callback held for a close that waits for a late earn

    // Marks the result as given before running the callback, so an ad event raised from inside it
    // is dropped. The callback must be a copy and not a reference to pending, which is emptied
    // here first.
    void Deliver(const RewardDelegate& callback, RewardResult result) {
        delivered = true;
        pending = nullptr;
        if (callback) engine::Guarded("RewardAdObject.onAdClosed", [&] { callback(std::move(result)); });
    }
};

namespace {

// Takes the ledger by value, so the coroutine keeps it alive. A close at 10.0 s with an earn at
// 10.4 s delivers Finished at once; the wait then ends at about 11.0 s, finds delivered set and
// returns.
engine::Task CancelUnlessEarnedLate(std::shared_ptr<RewardAdObject::Ledger> ledger) {
    co_await engine::WaitRealtime{RewardAdObject::kLateEarnGraceSeconds};
    if (ledger->delivered) co_return;
    RewardDelegate callback = std::move(ledger->pending);
    ledger->Deliver(callback, {RewardResult::Type::Canceled, ""});
}

}  // namespace

RewardAdObject::RewardAdObject(AdPlacement::Type placement, RewardDelegate onClosed)
    : AdObject(placement), onAdClosed(std::move(onClosed)), ledger_(std::make_shared<Ledger>()) {
    ledger_->placement = placement;
}

bool RewardAdObject::earned() const { return ledger_->earned; }
bool RewardAdObject::resultDelivered() const { return ledger_->delivered; }

void RewardAdObject::OnAdShowing() {
    if (!ledger_->delivered) state = AdObjectState::Showing;
}

void RewardAdObject::OnUserEarnedReward() {
    Ledger& ledger = *ledger_;
    if (ledger.delivered) {
        engine::Log::Warning("Rewarded ad {}: earn event after its result was given; ignored",
                             adPlacementType._Value);
        return;
    }
    if (ledger.earned) {
        engine::Log::Warning("Rewarded ad {}: second earn event ignored", adPlacementType._Value);
        return;
    }
    ledger.earned = true;
    // The close came first and is waiting: the reward is what it was waiting for.
    if (ledger.closed) Deliver({RewardResult::Type::Finished, ""});
}

void RewardAdObject::OnAdClosed() {
    Ledger& ledger = *ledger_;
    if (ledger.delivered || ledger.closed) {
        engine::Log::Warning("Rewarded ad {}: repeated close event ignored", adPlacementType._Value);
        return;
    }
    ledger.closed = true;
    state = AdObjectState::Closed;
    if (ledger.earned) {
        Deliver({RewardResult::Type::Finished, ""});
        return;
    }
    // The callback is copied into the ledger because the wait can reach only that, not this
    // object. Without a world there is nothing to run the wait, so the cancel is delivered at
    // once.
    ledger.pending = onAdClosed;
    auto* world = engine::World::CurrentOrNull();
    if (!world) {
        Deliver({RewardResult::Type::Canceled, ""});
        return;
    }
    world->tasks().Start(CancelUnlessEarnedLate(ledger_), nullptr, "RewardAdObject.grace");
}

void RewardAdObject::OnAdFailedToShow(const std::string& message) {
    Ledger& ledger = *ledger_;
    if (ledger.delivered || ledger.closed) {
        engine::Log::Warning("Rewarded ad {}: show failure after close ignored", adPlacementType._Value);
        return;
    }
    state = AdObjectState::ShowFailed;
    Deliver({RewardResult::Type::LoadFailed, message});
}

void RewardAdObject::Deliver(RewardResult result) {
    RewardDelegate callback = ledger_->pending ? ledger_->pending : onAdClosed;
    ledger_->Deliver(callback, std::move(result));
}

}  // namespace qm
