#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RasterSpans.h"

namespace engine {

class Texture;

// Small textures tinted once per frame for every sprite that draws them in the same colour:
// props and icons share a few pictures and colours, and tinting each texel once beats tinting
// every row of every sprite. One per drawing thread; emptied at the start of each frame (a
// texture's pixels may change between frames, never during one).
class TintedTextures {
public:
    static constexpr int kMaxTexels = 128 * 128;        // per texture
    static constexpr size_t kBudgetTexels = 512 * 1024;  // per frame: 2 MiB

    void Clear();
    // The texture's texels scaled by the tint, laid out as the texture's own, or null when the
    // texture is too large or the frame's budget is spent (the caller tints as it draws).
    const uint32_t* Find(const Texture& texture, raster::Tint tint);

private:
    struct Entry {
        const Texture* texture = nullptr;
        uint32_t tint = 0;
        size_t offset = 0;  // into texels_
    };
    std::vector<Entry> entries_;
    std::vector<uint32_t> texels_;  // every copy of this frame, back to back
    size_t used_ = 0;
};

}  // namespace engine
