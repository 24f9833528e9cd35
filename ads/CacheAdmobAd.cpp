/*
 * Keeps lists of preloaded AdMob rewarded and app-open ads and hands out one that is ready. A
 * preload puts a container into its list at once and starts the SDK load; the answer is posted to
 * the main thread, where it fills in that same container. TakeReady removes the newest loaded
 * container and the failed ones it passes, and CheckQueue starts another load while a list is
 * below the limit. The state belongs to the current engine, and the SDK callbacks hold it only
 * weakly.
 */
#include "ads/CacheAdmobAd.h"

#include "ads/AdMobEventArgsOf.h"
#include "ads/AdsManager.h"
#include "ads/CustomMediation.h"
#include "analytics/MainThreadDispatcher.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

namespace qm {

namespace {

using AdStatus = CacheAdmobAd::AdStatus;
using AdmobType = CacheAdmobAd::AdmobType;
using Container = CacheAdmobAd::Container;

struct CacheState {
    int maxCacheAdAmount = 1;
    bool sameAdTypeShareCache = true;
    // One map holds the lists of both kinds; lists are never removed.
    std::map<int32_t, std::vector<Container>> adLists;
};

// Kept behind a shared pointer so that answers queued for a cache that has been reset find
// nothing and do nothing.
struct CacheSlot {
    std::shared_ptr<CacheState> state = std::make_shared<CacheState>();
};

// Returns a shared copy, so a caller's state stays alive until it returns, even if the cache is
// reset meanwhile.
std::shared_ptr<CacheState> State() { return engine::Engine::Current().context<CacheSlot>().state; }

// Runs the handler on the main thread, if the cache it belongs to is still the current one.
void OnMain(std::weak_ptr<CacheState> owner, std::function<void(CacheState&)> handler) {
    MainThreadDispatcher::Post([owner = std::move(owner), handler = std::move(handler)] {
        // The lock is taken when the posted work runs, not when it is posted, so a reset in
        // between also drops the answer. The strong pointer then holds the state until the handler
        // returns.
        if (auto state = owner.lock()) handler(*state);
    });
}

// Creates an empty list on first use. The reference stays valid when lists for other keys are
// added, because map nodes do not move.
std::vector<Container>& ListFor(CacheState& state, AdmobType type, AdPlacement::Type placement) {
    return state.adLists[CacheAdmobAd::KeyOf(type, placement)];
}

AdMobEvents& Events() { return AdMobEvents::Current(); }

// The handlers capture the placement the ad was loaded for. With a shared cache, an ad preloaded
// for one rewarded placement and taken for another still reports its events under the first.
// Errors and paid values are copied, since the posted work runs after the SDK's call has returned.
void SubscribeRewardedEvents(const std::shared_ptr<sdk::RewardedAd>& ad, AdPlacement::Type placement,
                             const std::weak_ptr<CacheState>& owner) {
    ad->OnAdFullScreenContentFailed.Subscribe([owner, placement](const sdk::AdError& error) {
        OnMain(owner, [placement, error](CacheState&) { Events().onRewardAdFailedToShow.Invoke(placement, ArgsOf(error)); });
    });
    ad->OnAdImpressionRecorded.Subscribe([owner, placement] {
        OnMain(owner, [placement](CacheState&) { Events().onRewardAdDidRecordImpression.Invoke(placement, {}); });
    });
    ad->OnAdFullScreenContentOpened.Subscribe([owner, placement] {
        OnMain(owner, [placement](CacheState&) { Events().onRewardAdOpening.Invoke(placement, {}); });
    });
    ad->OnAdPaid.Subscribe([owner, placement](const sdk::AdValue& value) {
        OnMain(owner, [placement, value](CacheState&) { Events().onRewardAdPaidEvent.Invoke(placement, ArgsOf(value)); });
    });
}

}  // namespace

std::shared_ptr<sdk::RewardedAd> CacheAdmobAd::CachedAdContainer::GetRewardedAd() const {
    // Null when there is no ad yet or the container holds the other kind.
    return std::dynamic_pointer_cast<sdk::RewardedAd>(ad);
}

std::shared_ptr<sdk::AppOpenAd> CacheAdmobAd::CachedAdContainer::GetAppOpenAd() const {
    return std::dynamic_pointer_cast<sdk::AppOpenAd>(ad);
}

bool CacheAdmobAd::CachedAdContainer::IsAdLoaded() const {
    switch (admobType) {
        // The app-open load does not set LoadSuccess, so the pointer alone tells whether the ad
        // has arrived.
        case AdmobType::AppOpen: return ad != nullptr;
        case AdmobType::RewardedVideo: return ad != nullptr && status == AdStatus::LoadSuccess && ad->CanShowAd();
    }
    engine::Log::Error("CacheAdmobAd: a container of an unknown kind");
    return false;
}

// The container itself stays in its list; a second call finds no ad and does nothing.
void CacheAdmobAd::CachedAdContainer::DestroyAd() {
    if (ad) ad->Destroy();
    ad.reset();
}

int CacheAdmobAd::MaxCacheAdAmount() { return State()->maxCacheAdAmount; }
void CacheAdmobAd::SetMaxCacheAdAmount(int amount) { State()->maxCacheAdAmount = amount; }
bool CacheAdmobAd::SameAdTypeShareCache() { return State()->sameAdTypeShareCache; }
void CacheAdmobAd::SetSameAdTypeShareCache(bool share) { State()->sameAdTypeShareCache = share; }

// With sharing on, every rewarded placement maps to Reward and every app-open one to App_Open_Ad,
// so an ad loaded for one placement can serve another of its kind. With sharing off the placement
// is its own key. Changing the setting moves no containers: those stored under the old key are not
// found under the new one.
AdPlacement::Type CacheAdmobAd::KeyOf(AdmobType type, AdPlacement::Type placement) {
    if (!State()->sameAdTypeShareCache) return placement;
    return type == AdmobType::AppOpen ? AdPlacement::App_Open_Ad : AdPlacement::Reward;
}

// The list is a copy, but its containers are shared with the cache. Looking up with find keeps a
// mere query from creating an empty list.
std::vector<Container> CacheAdmobAd::ListOf(AdmobType type, AdPlacement::Type placement) {
    auto state = State();
    auto it = state->adLists.find(KeyOf(type, placement));
    return it == state->adLists.end() ? std::vector<Container>{} : it->second;
}

// Starts one load without looking at the limit; CheckQueue is where the limit is applied. The
// container joins the list before the load starts, so a load still in progress already counts
// towards the size.
void CacheAdmobAd::PreloadRewardAd(AdPlacement::Type placement) {
    auto state = State();
    auto& list = ListFor(*state, AdmobType::RewardedVideo, placement);
    const std::string unit = CustomMediation::GetAdmobID(placement);
    auto container = std::make_shared<CachedAdContainer>();
    container->placementId = placement;
    container->admobType = AdmobType::RewardedVideo;
    list.push_back(container);
    engine::Log::Info("Preload {}. adQueue size {}", placement._Value, list.size());
    std::weak_ptr<CacheState> owner = state;
    sdk::RewardedAd::Load(unit, sdk::AdRequest{},
                          [owner, container, placement](std::shared_ptr<sdk::RewardedAd> ad,
                                                        std::optional<sdk::LoadAdError> error) {
                              // Subscribed before the ad reaches the container, so TakeReady
                              // cannot hand out an ad whose events nobody hears.
                              if (ad) SubscribeRewardedEvents(ad, placement, owner);
                              OnMain(owner, [container, placement, ad, error](CacheState&) {
                                  if (ad) {
                                      container->ad = ad;
                                      CheckAdQueueSizeAndPreload<sdk::RewardedAd>(placement);
                                      // Until this is set, IsAdLoaded answers false for a rewarded
                                      // ad. It comes before the loaded event so that a listener
                                      // calling TakeReady at once can already get this ad.
                                      container->status = AdStatus::LoadSuccess;
                                      engine::Log::Info("Ad {} loaded success", placement._Value);
                                      Events().onRewardAdLoaded.Invoke(placement, {});
                                  } else {
                                      // The failed container keeps its place, and counts towards
                                      // the limit, until TakeReady passes over it.
                                      container->status = AdStatus::LoadFailed;
                                      container->DestroyAd();
                                      engine::Log::Info("Ad {} loaded failed", placement._Value);
                                      Events().onRewardAdFailedToLoad.Invoke(
                                          placement, ArgsOf(error.value_or(sdk::LoadAdError{})));
                                  }
                              });
                          });
}

// onAdLoaded may be empty. It runs on the main thread, and does not run at all if the cache was
// reset before the answer was handled.
void CacheAdmobAd::PreloadAppOpenAd(AdPlacement::Type placement, RewardDelegate onAdLoaded) {
    auto state = State();
    auto& list = ListFor(*state, AdmobType::AppOpen, placement);
    const std::string unit = CustomMediation::GetAdmobID(placement);
    auto container = std::make_shared<CachedAdContainer>();
    container->placementId = placement;
    container->admobType = AdmobType::AppOpen;
    list.push_back(container);
    engine::Log::Info("Preload {}. adQueue size {}", placement._Value, list.size());
    std::weak_ptr<CacheState> owner = state;
    sdk::AppOpenAd::Load(unit, sdk::AdRequest{},
                         [owner, container, placement, unit, onAdLoaded](std::shared_ptr<sdk::AppOpenAd> ad,
                                                                         std::optional<sdk::LoadAdError> error) {
                             OnMain(owner, [container, placement, unit, onAdLoaded, ad, error](CacheState&) {
                                 if (ad) {
                                     container->ad = ad;
                                     if (onAdLoaded) onAdLoaded({RewardResult::Type::Finished, ""});
                                     return;
                                 }
                                 const std::string message = error ? error->message : std::string();
                                 engine::Log::Info("Failed to load the ad {}. (reason: {})", placement._Value, message);
                                 if (onAdLoaded) onAdLoaded({RewardResult::Type::LoadFailed, ""});
                                 AdsManager::LogError(
                                     fmt::format("[{}]-id:'{}' load failed.{}", placement._Value, unit, message),
                                     placement.ToString());
                                 container->status = AdStatus::LoadFailed;
                             });
                         });
}

// LoadSuccess comes with the ad in the out parameter, which is null for any other result. An ad
// handed out leaves the cache, so the caller then holds it.
AdStatus CacheAdmobAd::TakeReady(AdmobType type, AdPlacement::Type placement, std::shared_ptr<sdk::FullScreenAd>& ad) {
    ad.reset();
    auto state = State();
    auto it = state->adLists.find(KeyOf(type, placement));
    // The first request for a key only starts a load and reports Loading; the caller has to ask
    // again later.
    if (it == state->adLists.end() || it->second.empty()) {
        engine::Log::Info("CacheAdmod: Cached ad list of '{}' not found. Initializing.", placement._Value);
        if (type == AdmobType::AppOpen) {
            PreloadAppOpenAd(placement, {});
        } else {
            PreloadRewardAd(placement);
        }
        return AdStatus::Loading;
    }
    auto& list = it->second;
    const size_t before = list.size();
    size_t failed = 0;
    // Newest first.
    for (size_t i = list.size(); i-- > 0;) {
        // A copy of the shared pointer, so the container outlives its removal from the list.
        Container container = list[i];
        if (container->IsAdLoaded()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            ad = container->ad;
            return AdStatus::LoadSuccess;
        }
        if (container->status == AdStatus::LoadFailed) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            ++failed;
        }
    }
    // Two entries that both failed give 2 == 2: LoadFailed, with the list now empty, so the next
    // call starts a new load. One failed and one still loading give 1 against 2, and the answer is
    // Loading.
    if (failed == before) {
        engine::Log::Info("All ads in queue load failed.");
        return AdStatus::LoadFailed;
    }
    return AdStatus::Loading;
}

// Adds at most one load per call: with a limit of 3 and one container in the list, a call brings
// it to two. Containers count whatever their status. A limit of zero or less stops these top-ups,
// though TakeReady still loads when its list is empty.
void CacheAdmobAd::CheckQueue(AdmobType type, AdPlacement::Type placement) {
    auto state = State();
    auto it = state->adLists.find(KeyOf(type, placement));
    const size_t size = it == state->adLists.end() ? 0 : it->second.size();
    if (static_cast<int>(size) >= state->maxCacheAdAmount) return;
    if (type == AdmobType::AppOpen) {
        PreloadAppOpenAd(placement, {});
    } else {
        PreloadRewardAd(placement);
    }
}

void CacheAdmobAd::ResetForTests() {
    // Replacing the slot drops its hold on the old state, so answers still queued find their weak
    // pointer expired. The limit and the sharing flag return to 1 and true. Without an engine
    // there is nothing to reset.
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->context<CacheSlot>() = CacheSlot{};
}

}  // namespace qm
