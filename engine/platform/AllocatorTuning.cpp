/*
 * Sets glibc's mmap threshold through mallopt, which returns 1 on success; without glibc nothing
 * changes.
 */
#include "engine/platform/AllocatorTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

bool KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBlockBytes)) == 1;
#else
    return false;
#endif
}

}  // namespace engine
