// The ads manager's share of a frame while a banner is showing and the ad network's worker has
// queued 100 callbacks for the main thread since the last frame:
// - BM_AdsFrame: one engine step with the ads manager, the game's ad hooks and the network
//   adapter alive; the step drains the adapter's lock-guarded queue (100 ad-object updates, each
//   answering its delegate) and runs the manager's clock. Target <= 0.02 ms.
// - BM_EmptyFrame: the same step with nothing in the world, the engine's own floor.
// The network is a stand-in shaped like the AdMob adapter's main-thread queue (the adapter
// itself lives apart); it fills every request at once through that queue.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ads/AdObject.h"
#include "ads/AdsManager.h"
#include "ads/HandleAdsManagerMessage.h"
#include "bench/AdObjectCallbacks.h"
#include "bench/BenchFolders.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Templates.h"

namespace {

using namespace qm;

constexpr int kCallbacksPerFrame = 100;

// A network adapter whose SDK answers arrive on another thread and wait in a locked queue until
// the adapter's per-frame update runs them on the main thread.
class QueuedNetwork : public engine::Component, public IAdsNetworkHelper {
public:
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    void Update() override {
        {
            std::lock_guard lock(mutex_);
            draining_.swap(queue_);
        }
        for (auto& work : draining_) work();
        draining_.clear();
    }

    void ShowBanner(AdPlacement::Type p, BoolDelegate done) override { ShowBanner(p, BannerTransform{}, std::move(done)); }
    void ShowBanner(AdPlacement::Type, const BannerTransform&, BoolDelegate done) override {
        Post([done] { done(true); });
    }
    void HideBanner() override {}
    void ShowInterstitial(AdPlacement::Type, InterstitialDelegate done) override {
        Post([done] { done(false); });
    }
    void RequestInterstitialNoShow(AdPlacement::Type, InterstitialDelegate done, bool) override {
        Post([done] { done(false); });
    }
    void RequestInterstitialRewardedNoShow(AdPlacement::Type, RewardDelegate done) override {
        Post([done] { done({}); });
    }
    void ShowInterstitialRewarded(AdPlacement::Type, RewardDelegate done) override {
        Post([done] { done({}); });
    }
    void Reward(AdPlacement::Type, RewardDelegate done) override {
        Post([done] { done({}); });
    }
    void RequestAppOpenAd(AdPlacement::Type, RewardDelegate done) override {
        Post([done] { done({}); });
    }
    void ShowAppOpenAd(AdPlacement::Type, InterstitialDelegate done) override {
        Post([done] { done(false); });
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> draining_;
};

std::unique_ptr<engine::Engine> MakeEngine(const bench_folders::ScratchFolder& data) {
    engine::Log::SetEcho(false);
    engine::EngineConfig config;
    config.headless = true;
    config.render = false;
    config.dataDir = data.path.string();
    return std::make_unique<engine::Engine>(config);
}

void BM_AdsFrame(benchmark::State& state) {
    bench_folders::ScratchFolder data("qm_ads_bench_");
    auto engine = MakeEngine(data);
    AdsManager::ResetForTests();
    QueuedNetwork* network = nullptr;
    engine->templates().Register(AdsManager::kAdmobTemplate, [&network](engine::GameObject* parent) {
        auto* object = engine::GameObject::Create("AdMob", parent);
        network = object->AddComponent<QueuedNetwork>();
        return object;
    });
    AdsManager& ads = AdsManager::Instance();
    ads.Initialize();
    AdsManager::onToggleLoading() = [](bool) {};
    engine::GameObject::Create("AdHooks")->AddComponent<HandleAdsManagerMessage>();
    bool shown = false;
    ads.ShowBanner(AdPlacement::GameBanner, [&shown](bool ok) { shown = shown || ok; });
    for (int i = 0; i < 120 && !AdsManager::IsShowingBanner(); ++i) engine->Step();
    if (!shown || !network) {
        state.SkipWithError("the banner did not show");
        return;
    }

    // The ad objects the callbacks update, as the adapter keeps one per placement.
    bench_ads::AdObjectCallbacks callbacks(kCallbacksPerFrame);
    for (auto _ : state) {
        state.PauseTiming();
        callbacks.PostAll([network](std::function<void()> work) { network->Post(std::move(work)); });
        state.ResumeTiming();
        engine->Step();
    }
    state.counters["drained_per_frame"] = callbacks.DrainedPerFrame(static_cast<long>(state.iterations()));
    if (!AdsManager::IsShowingBanner()) state.SkipWithError("the banner went");
    AdsManager::ResetForTests();
}
BENCHMARK(BM_AdsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EmptyFrame(benchmark::State& state) {
    bench_folders::ScratchFolder data("qm_ads_bench_");
    auto engine = MakeEngine(data);
    for (auto _ : state) engine->Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
