#include "engine/render/TintedTextures.h"

#include <bit>

#include "engine/render/Texture.h"

namespace engine {

void TintedTextures::Clear() {
    entries_.clear();
    used_ = 0;
}

const uint32_t* TintedTextures::Find(const Texture& texture, raster::Tint tint) {
    const uint32_t key = std::bit_cast<uint32_t>(tint.k);
    for (const Entry& e : entries_)
        if (e.texture == &texture && e.tint == key) return texels_.data() + e.offset;
    const size_t count = texture.pixels().size();
    if (count == 0 || count > static_cast<size_t>(kMaxTexels) || used_ + count > kBudgetTexels) return nullptr;
    // Grown once to the budget and kept: no allocation frame after frame.
    if (texels_.size() < kBudgetTexels) texels_.resize(kBudgetTexels);
    const raster::TintChunk chunk = raster::ChunkOf(tint);
    raster::ModulateInto(texels_.data() + used_, texture.pixels().data(), static_cast<int>(count), chunk);
    entries_.push_back({&texture, key, used_});
    used_ += count;
    return texels_.data() + entries_.back().offset;
}

}  // namespace engine
