/*
 * Lends out pixel blocks and takes the large ones back for reuse. Take serves small requests from
 * the heap and large ones from a kept block or a new mapping; the deleter of a large block hands
 * it to Keep when the last holder lets go. Two byte counters under the mutex, for kept and lent
 * blocks, decide what may stay.
 */
#include "engine/render/PixelBufferPool.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

void PixelBufferPool::Unmap::operator()(uint32_t* p) const {
#if defined(__linux__)
    // Needs the full mapped length, which is why the deleter carries bytes: a reused block can be
    // larger than the latest request.
    munmap(p, bytes);
#else
    delete[] p;
#endif
}

PixelBufferPool::Memory PixelBufferPool::Map(size_t count) {
    const size_t bytes = count * sizeof(uint32_t);
#if defined(__linux__)
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return Memory(block == MAP_FAILED ? nullptr : static_cast<uint32_t*>(block), Unmap{bytes});
#else
    return Memory(new (std::nothrow) uint32_t[count], Unmap{bytes});
#endif
}

PixelBufferPool::PixelBufferPool(size_t maxKeptBytes) : maxKeptBytes_(maxKeptBytes) {}

std::shared_ptr<PixelBufferPool> PixelBufferPool::Make(size_t maxKeptBytes) {
    return std::make_shared<PixelBufferPool>(maxKeptBytes);
}

std::shared_ptr<uint32_t[]> PixelBufferPool::Take(size_t count) {
    if (count == 0 || count > SIZE_MAX / sizeof(uint32_t)) return nullptr;
    const size_t bytes = count * sizeof(uint32_t);
    if (bytes < kMinKeptBytes) {
        std::unique_ptr<uint32_t[]> plain(new (std::nothrow) uint32_t[count]);
        return std::shared_ptr<uint32_t[]>(std::move(plain));
    }
    Block block;
    {
        std::lock_guard lock(mutex_);
        // The smallest kept block that holds count pixels without wasting more than as much again.
        auto best = kept_.end();
        // The limit of twice the request stops a small image from tying up a huge block: for
        // 1,000,000 pixels a kept block of 1,500,000 will do, one of 2,500,000 will not.
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->count >= count && it->count <= 2 * count && (best == kept_.end() || it->count < best->count))
                best = it;
        if (best != kept_.end()) {
            block = std::move(*best);
            kept_.erase(best);
            keptBytes_ -= block.count * sizeof(uint32_t);
            // Counts the block's real size, not the requested one, because Keep later subtracts
            // that same size.
            inUseBytes_ += block.count * sizeof(uint32_t);
        } else {
            // The new block is counted before it is mapped, so MakeRoom frees kept memory first; a
            // failed mapping takes the count back below.
            inUseBytes_ += bytes;
            MakeRoom();
        }
    }
    if (!block.memory) {
        block.memory = Map(count);
        block.count = count;
        if (!block.memory) {
            std::lock_guard lock(mutex_);
            inUseBytes_ -= bytes;
            return nullptr;
        }
    }
    const size_t blockCount = block.count;
    // The weak reference lets blocks outlive the pool: if it is gone by then, memory frees the
    // block as the deleter ends.
    std::weak_ptr<PixelBufferPool> home = weak_from_this();
    const Unmap unmap = block.memory.get_deleter();
    return std::shared_ptr<uint32_t[]>(block.memory.release(), [home, blockCount, unmap](uint32_t* p) {
        Memory memory(p, unmap);
        if (auto pool = home.lock()) pool->Keep(std::move(memory), blockCount);
    });
}

void PixelBufferPool::Keep(Memory memory, size_t count) {
    const size_t bytes = count * sizeof(uint32_t);
    std::lock_guard lock(mutex_);
    inUseBytes_ -= bytes;
    if (keptBytes_ + inUseBytes_ + bytes > maxKeptBytes_) return;  // freed here
    kept_.push_back({std::move(memory), count});
    keptBytes_ += bytes;
}

void PixelBufferPool::MakeRoom() {
    // Largest first puts the smallest block at the back, where pop_back removes it. If lent blocks
    // alone exceed the cap, the loop ends with nothing kept.
    std::sort(kept_.begin(), kept_.end(), [](const Block& a, const Block& b) { return a.count > b.count; });
    while (!kept_.empty() && keptBytes_ + inUseBytes_ > maxKeptBytes_) {
        keptBytes_ -= kept_.back().count * sizeof(uint32_t);
        kept_.pop_back();
    }
}

size_t PixelBufferPool::keptBytes() const {
    std::lock_guard lock(mutex_);
    return keptBytes_;
}

void PixelBufferPool::Trim() {
    // Declared before the lock so that it is destroyed after the unlock: the blocks are released
    // without holding up other threads.
    std::vector<Block> gone;
    std::lock_guard lock(mutex_);
    gone.swap(kept_);
    keptBytes_ = 0;
}

}  // namespace engine
