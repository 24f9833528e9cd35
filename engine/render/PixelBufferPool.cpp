#include "engine/render/PixelBufferPool.h"

#include <algorithm>
#include <new>

namespace engine {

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
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->count >= count && it->count <= 2 * count && (best == kept_.end() || it->count < best->count))
                best = it;
        if (best != kept_.end()) {
            block = std::move(*best);
            kept_.erase(best);
            keptBytes_ -= block.count * sizeof(uint32_t);
        } else {
            // A new block: what is kept and what is in use together stay near the cap.
            MakeRoom(bytes);
        }
    }
    if (!block.memory) {
        block.memory.reset(new (std::nothrow) uint32_t[count]);
        block.count = count;
        if (!block.memory) return nullptr;
    }
    const size_t blockCount = block.count;
    std::weak_ptr<PixelBufferPool> home = weak_from_this();
    return std::shared_ptr<uint32_t[]>(block.memory.release(), [home, blockCount](uint32_t* p) {
        std::unique_ptr<uint32_t[]> memory(p);
        if (auto pool = home.lock()) pool->Keep(std::move(memory), blockCount);
    });
}

void PixelBufferPool::Keep(std::unique_ptr<uint32_t[]> memory, size_t count) {
    const size_t bytes = count * sizeof(uint32_t);
    std::lock_guard lock(mutex_);
    if (bytes > maxKeptBytes_) return;  // freed here
    MakeRoom(bytes);
    kept_.push_back({std::move(memory), count});
    keptBytes_ += bytes;
}

void PixelBufferPool::MakeRoom(size_t bytes) {
    std::sort(kept_.begin(), kept_.end(), [](const Block& a, const Block& b) { return a.count > b.count; });
    while (!kept_.empty() && keptBytes_ + bytes > maxKeptBytes_) {
        keptBytes_ -= kept_.back().count * sizeof(uint32_t);
        kept_.pop_back();
    }
}

size_t PixelBufferPool::keptBytes() const {
    std::lock_guard lock(mutex_);
    return keptBytes_;
}

void PixelBufferPool::Trim() {
    std::vector<Block> gone;
    std::lock_guard lock(mutex_);
    gone.swap(kept_);
    keptBytes_ = 0;
}

}  // namespace engine
