#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/RasterSpans.h"

namespace engine {

class Texture;

// Small textures tinted once for every sprite that draws them in the same colour: props and
// icons share a few pictures and colours, and tinting each texel once beats tinting every row
// of every sprite. Copies are kept from frame to frame, named by the texture's content id (new
// whenever its pixels change), within a budget; a frame that runs out of it leaves the next
// one to start empty, which then keeps only what it draws. One per drawing thread.
class TintedTextures {
public:
    static constexpr int kMaxTexels = 128 * 128;        // per texture
    static constexpr size_t kBudgetTexels = 512 * 1024;  // 2 MiB

    // Called before each frame draws.
    void BeginFrame();
    // The texture's texels scaled by the tint, laid out as the texture's own, or null when the
    // texture is too large or the budget is spent (the caller tints as it draws).
    const uint32_t* Find(const Texture& texture, raster::Tint tint);

private:
    struct Key {
        uint64_t content = 0;
        uint32_t tint = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<uint64_t>{}(k.content * 0x9E3779B97F4A7C15ull ^ k.tint); }
    };
    std::unordered_map<Key, size_t, KeyHash> offsets_;  // into texels_
    std::vector<uint32_t> texels_;  // every copy, back to back
    size_t used_ = 0;
    bool ranOut_ = false;
};

}  // namespace engine
