#pragma once
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "sdk/AdSource.h"
#include "sdk/HttpAdSource.h"

namespace qm::testing {

// Short wall-clock limits, so that a stalled ad server ends a load within half a second.
inline sdk::HttpAdLimits ShortHttpAdLimits() {
    using std::chrono::milliseconds;
    sdk::HttpAdLimits limits;
    limits.connect = milliseconds(500);
    limits.answer = milliseconds(400);
    limits.creative = milliseconds(400);
    limits.impression = milliseconds(400);
    return limits;
}

struct AnsweredLoad {
    sdk::AdLoadOutcome outcome;
    std::thread::id thread;
    bool answered = false;
};

// Asks the source for one ad and waits (at most `longest`) for its answer.
inline AnsweredLoad LoadAndWait(sdk::AdSource& source, sdk::AdFormat format, const std::string& unit = "unit-1",
                                std::chrono::milliseconds longest = std::chrono::seconds(20)) {
    auto promise = std::make_shared<std::promise<AnsweredLoad>>();
    auto future = promise->get_future();
    source.Load(format, unit, [promise](sdk::AdLoadOutcome outcome) {
        promise->set_value({std::move(outcome), std::this_thread::get_id(), true});
    });
    if (future.wait_for(longest) != std::future_status::ready) return {};
    return future.get();
}

}  // namespace qm::testing
