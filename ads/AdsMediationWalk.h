#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "ads/CustomMediation.h"
#include "ads/IAdsNetworkHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace qm {

// An adapter found at start-up: its component (which may go) and the interface it carries.
struct AdapterRef {
    engine::Ref<engine::Component> owner;
    IAdsNetworkHelper* helper = nullptr;
    IAdsNetworkHelper* get() const { return owner ? helper : nullptr; }
};

enum class WalkVerdict { Success, Stop, Next };

// One kind of walk: what each network is asked, how its answer is judged, how often a
// pending answer is looked at (real seconds), and who hears every answer.
template <typename R>
struct WalkPlan {
    std::function<void(IAdsNetworkHelper&, std::function<void(R)>)> ask;
    std::function<WalkVerdict(const R&)> judge;
    double pollSeconds = 0.05;
    std::function<void(const R&)> onAnswer;
};

template <typename R>
struct WalkOutcome {
    bool succeeded = false;
    bool answered = false;  // at least one network answered
    R result{};
    AdapterRef helper;  // the network that gave the last answer
    std::vector<AD_NETWORK> asked;
};

// Asks the networks of the list in order until one succeeds or stops the walk. A network
// without an adapter is logged and passed over. Each network is waited for until it answers;
// a second answer from the same attempt is logged and dropped, and one whose adapter has
// gone counts as a failure.
template <typename R>
engine::Task WalkNetworks(std::vector<AD_NETWORK> priority, std::function<AdapterRef(AD_NETWORK)> resolve,
                          WalkPlan<R> plan, std::shared_ptr<WalkOutcome<R>> outcome) {
    struct Attempt {
        bool done = false;
        R result{};
    };
    for (AD_NETWORK network : priority) {
        AdapterRef adapter = resolve(network);
        IAdsNetworkHelper* helper = adapter.get();
        if (!helper) {
            engine::Log::Error("AdsManager: the adapter reference of {} is empty", ToString(network));
            continue;
        }
        outcome->asked.push_back(network);
        auto attempt = std::make_shared<Attempt>();
        std::function<void(R)> answer = [attempt, network](R result) {
            if (attempt->done) {
                engine::Log::Warning("AdsManager: {} answered the same request again; ignored", ToString(network));
                return;
            }
            attempt->done = true;
            attempt->result = std::move(result);
        };
        // An adapter that throws has failed this attempt; the walk goes on.
        if (!engine::Guarded("IAdsNetworkHelper", [&] { plan.ask(*helper, answer); }) && !attempt->done)
            answer(R{});
        while (!attempt->done) {
            co_await engine::WaitRealtime{plan.pollSeconds};
            // An adapter that went while it was asked will never answer.
            if (!attempt->done && !adapter.owner) {
                engine::Log::Error("AdsManager: the {} adapter went before it answered", ToString(network));
                answer(R{});
            }
        }
        outcome->answered = true;
        outcome->result = attempt->result;
        outcome->helper = adapter;
        if (plan.onAnswer) engine::Guarded("AdsManager walk answer", [&] { plan.onAnswer(attempt->result); });
        const WalkVerdict verdict = plan.judge(attempt->result);
        if (verdict == WalkVerdict::Success) {
            outcome->succeeded = true;
            co_return;
        }
        if (verdict == WalkVerdict::Stop) co_return;
    }
}

}  // namespace qm
