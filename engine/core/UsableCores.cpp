/*
 * Counts the CPUs in the Linux affinity mask, falling back to the hardware thread count.
 */
#include "engine/core/UsableCores.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

int UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    // hardware_concurrency() may return 0 when the count is unknown; max raises that to 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace engine
