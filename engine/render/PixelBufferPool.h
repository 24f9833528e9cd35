#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Keeps the memory of large pixel blocks (atlas pages) once their images are freed, so that
// the next stage's pages are decoded into memory already touched: writing tens of megabytes
// of fresh memory costs a page fault per 4 KiB, a large share of opening a stage. The blocks
// kept and those in use together stay within maxKeptBytes (beyond it blocks go back to the
// system), so the pool never holds a second atlas beside the one open; small blocks are never
// kept. Safe to use from any thread.
class PixelBufferPool : public std::enable_shared_from_this<PixelBufferPool> {
public:
    static constexpr size_t kDefaultKeptBytes = size_t{128} << 20;  // the largest story atlas fits
    static constexpr size_t kMinKeptBytes = size_t{1} << 20;

    // Use Make: blocks find their way back through a weak reference to the pool.
    explicit PixelBufferPool(size_t maxKeptBytes);
    static std::shared_ptr<PixelBufferPool> Make(size_t maxKeptBytes = kDefaultKeptBytes);
    PixelBufferPool(const PixelBufferPool&) = delete;
    PixelBufferPool& operator=(const PixelBufferPool&) = delete;

    // A block of count pixels whose content is left as it was (the caller writes it all);
    // it comes back here when its last holder lets go. Null when there is no memory.
    std::shared_ptr<uint32_t[]> Take(size_t count);
    // Bytes kept for reuse now.
    size_t keptBytes() const;
    // Gives every kept block back to the system.
    void Trim();

private:
    // Large blocks are mapped from the system directly, so that giving one back really returns
    // its memory (the allocator keeps freed blocks below its adaptive threshold in its heap).
    struct Unmap {
        size_t bytes;
        void operator()(uint32_t* p) const;
    };
    using Memory = std::unique_ptr<uint32_t[], Unmap>;
    struct Block {
        Memory memory;
        size_t count = 0;
    };
    static Memory Map(size_t count);
    void Keep(Memory memory, size_t count);
    // Drops kept blocks, smallest first, until kept and in-use blocks fit the cap; under mutex_.
    void MakeRoom();

    mutable std::mutex mutex_;
    std::vector<Block> kept_;
    size_t keptBytes_ = 0;
    size_t inUseBytes_ = 0;  // blocks of the kept sizes handed out and not yet back
    const size_t maxKeptBytes_;
};

}  // namespace engine
