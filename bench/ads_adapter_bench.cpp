// The ads stack as the game runs it, with the real AdMob adapter over the Mobile Ads SDK
// stand-in, loading over HTTP from the development ad server on a free loopback port:
// - BM_AdsFrameAdMob: one engine step with a banner showing while 100 SDK callbacks (ad-object
//   updates answering their delegates) wait in the real MainThreadDispatcher; the step drains
//   them through MainThreadPump. Target <= 0.02 ms.
// - BM_LongestFrameWhileRewardedLoads: each iteration asks for a rewarded video with nothing
//   cached and steps frames (about 1 ms apart) until the ad is on screen; the iteration's time
//   is the longest of those frames, "longest_frame_ms" the longest of the repetition (its "max"
//   row: of the whole run). Target <= 16.7 ms, i.e. a load never stalls the main thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ads/AdMobManager.h"
#include "ads/AdsManager.h"
#include "ads/CacheAdmobAd.h"
#include "ads/HandleAdsManagerMessage.h"
#include "analytics/MainThreadDispatcher.h"
#include "bench/AdObjectCallbacks.h"
#include "bench/BenchFolders.h"
#include "engine/core/GameObject.h"
#include "sdk/AdPresenter.h"
#include "sdk/HttpAdSource.h"
#include "sdk/MobileAds.h"
#include "tools/adserver/DevAdServer.h"

namespace {

using namespace qm;
using Clock = std::chrono::steady_clock;

constexpr int kCallbacksPerFrame = 100;

// The engine, the development server and the ads stack over them; torn down in the order the
// worker threads need (SDK first, then the engine their answers name, then the server).
struct AdStack {
    bench_folders::ScratchFolder scratch{"qm_ads_adapter_bench_"};
    std::unique_ptr<adserver::DevAdServer> server;
    std::unique_ptr<engine::Engine> engine;

    bool Start(benchmark::State& state) {
        const auto assets = bench_folders::BakedAssets();
        try {
            server = std::make_unique<adserver::DevAdServer>(adserver::DevAdServer::Config{assets.string()});
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return false;
        }
        engine = bench_folders::BakedContentEngine(scratch, assets);
        AdsManager::ResetForTests();
        MainThreadDispatcher::ResetForTests();
        sdk::MobileAds::ResetForTests();
        CacheAdmobAd::ResetForTests();
        sdk::MobileAds::UseSource(std::make_unique<sdk::HttpAdSource>(server->Url()));
        AdMobManager::RegisterTemplate(engine->templates());
        AdsManager::Instance().Initialize();
        AdsManager::onToggleLoading() = [](bool) {};
        engine::GameObject::Create("AdHooks")->AddComponent<HandleAdsManagerMessage>();
        engine->Step();
        return true;
    }
    // Steps (1 ms apart, for the workers) until done holds or 10 s passed.
    template <typename Pred>
    bool StepUntil(Pred done) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            engine->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    ~AdStack() {
        sdk::MobileAds::ResetForTests();
        MainThreadDispatcher::ResetForTests();
        if (engine) AdsManager::ResetForTests();
        engine.reset();
        server.reset();
    }
};

bool AdOnScreen() {
    auto* presenter = sdk::AdPresenter::Current();
    return presenter && presenter->showingFullScreen();
}

void BM_AdsFrameAdMob(benchmark::State& state) {
    AdStack stack;
    if (!stack.Start(state)) return;
    bool shown = false;
    AdsManager::Instance().ShowBanner(AdPlacement::GameBanner, [&shown](bool ok) { shown = shown || ok; });
    if (!stack.StepUntil([&] { return shown && AdsManager::IsShowingBanner(); })) {
        state.SkipWithError("the banner did not show");
        return;
    }
    // The ad objects the callbacks update, as the adapter keeps one per placement.
    bench_ads::AdObjectCallbacks callbacks(kCallbacksPerFrame);
    for (auto _ : state) {
        state.PauseTiming();
        callbacks.PostAll([](std::function<void()> work) { AdMobManager::QueueMainThreadExecution(std::move(work)); });
        state.ResumeTiming();
        stack.engine->Step();
    }
    state.counters["drained_per_frame"] = callbacks.DrainedPerFrame(static_cast<long>(state.iterations()));
    if (MainThreadDispatcher::pending() != 0) state.SkipWithError("callbacks were left in the queue");
    if (!AdsManager::IsShowingBanner()) state.SkipWithError("the banner went");
}
BENCHMARK(BM_AdsFrameAdMob)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LongestFrameWhileRewardedLoads(benchmark::State& state) {
    AdStack stack;
    if (!stack.Start(state)) return;
    long frames = 0;
    Clock::duration longestOfAll{};
    for (auto _ : state) {
        CacheAdmobAd::ResetForTests();  // nothing cached: the ad is loaded over HTTP now
        bool finished = false;
        AdsManager::Reward(AdPlacement::RewardMoreHint, [&finished](RewardResult) { finished = true; });
        Clock::duration longest{};
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!AdOnScreen() && !finished && Clock::now() < deadline) {
            const auto start = Clock::now();
            stack.engine->Step();
            longest = std::max(longest, Clock::now() - start);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!AdOnScreen()) {
            state.SkipWithError("the rewarded ad did not show");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(longest).count());
        longestOfAll = std::max(longestOfAll, longest);
        sdk::AdPresenter::Current()->CloseFullScreen();
        if (!stack.StepUntil([&] { return finished; })) {
            state.SkipWithError("the rewarded ad did not close");
            return;
        }
    }
    state.counters["longest_frame_ms"] = std::chrono::duration<double, std::milli>(longestOfAll).count();
    state.counters["frames_per_load"] =
        state.iterations() ? static_cast<double>(frames) / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_LongestFrameWhileRewardedLoads)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace
