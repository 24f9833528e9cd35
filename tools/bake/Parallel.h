#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "tools/bake/BakeError.h"
#include "tools/bake/SharedPixelFormat.h"

namespace bake {

// Runs job(i) for i in [0, count) on up to `threads` threads; rethrows the first failure by
// index, so the message does not depend on scheduling.
template <typename Job>
void ParallelJobs(size_t count, int threads, Job job) {
    std::atomic<size_t> next{0};
    std::vector<std::string> errors(count);
    auto worker = [&] {
        for (size_t i; (i = next++) < count;) {
            try {
                job(i);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    const SharedPixelFormat format;  // jobs paint canvases
    std::vector<std::thread> pool;
    int n = std::max(1, std::min<int>(threads, static_cast<int>(count)));
    for (int t = 0; t < n; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    for (auto& e : errors)
        if (!e.empty()) throw BakeError(e);
}

}  // namespace bake
