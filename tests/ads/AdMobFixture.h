#pragma once
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdMobEvents.h"
#include "ads/AdMobManager.h"
#include "sdk/AdPresenter.h"
#include "tests/ads/AdsFixture.h"
#include "tests/ads/ScriptedAdSource.h"

namespace qm::testing {

// The ads manager with the real AdMob adapter over the SDK stand-in, loading from a scripted
// source whose answers come on threads of their own. Every AdMob event is recorded as
// "<event> <placement>[ <detail>]", with a mark when one did not arrive on the main thread.
class AdMobTest : public AdsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the manager and lets the adapter start.
    AdsManager& StartAdMob();
    void Script(sdk::AdFormat format, ScriptedAdSource::Answer answer);
    // Runs frames (with a little real time for the worker threads) until the predicate holds.
    void Pump(const std::function<bool()>& done, int maxFrames = 2000);
    // Runs frames for the given seconds of game time, giving the workers time to answer.
    void PumpSeconds(double seconds);
    // Waits (in real time) until the SDK's worker has run everything posted to it so far, then
    // runs a frame so what it passed on to the main thread arrives. Game time barely moves, so a
    // loaded machine cannot reorder what a test sends.
    void DrainSdkWorker();
    sdk::AdPresenter& presenter();
    bool AdOnScreen();
    // Taps the presenter's close button where it is on screen.
    void TapClose();
    std::vector<std::string> loads();
    bool HasEvent(const std::string& text) const;

    std::shared_ptr<ScriptedAdSource::Shared> shared_;
    ScriptedAdSource* source_ = nullptr;
    std::vector<std::string> events_;
    bool offMainThread_ = false;
    std::thread::id mainThread_;
    std::vector<engine::ScopedConnection> links_;
};

}  // namespace qm::testing
