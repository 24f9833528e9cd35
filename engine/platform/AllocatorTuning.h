#pragma once
#include <cstddef>

namespace engine {

// Blocks at least this large are mapped from the system on their own, so that freeing a
// screen's pictures gives their memory back.
constexpr size_t kMappedBlockBytes = size_t{4} << 20;

// Fixes the C library's threshold for mapping large blocks at kMappedBlockBytes, once, at
// start. glibc otherwise raises it after each large free (up to 32 MiB) and keeps such blocks
// in its heap, which grows with every pass through the content. True where the setting took;
// false where the C library has no such setting (the game runs on either way).
bool KeepLargeBlocksMapped();

}  // namespace engine
