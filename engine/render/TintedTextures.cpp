/*
 * Multiplies a small texture's texels by a tint into one shared buffer, and returns that copy
 * again whenever the same content and tint are asked for.
 */
#include "engine/render/TintedTextures.h"

#include <bit>

#include "engine/render/Texture.h"

namespace engine {

void TintedTextures::BeginFrame() {
    // Emptying the buffer mid-frame would let new copies overwrite texels Find has already handed
    // out.
    if (!ranOut_) return;
    offsets_.clear();
    used_ = 0;
    ranOut_ = false;
}

const uint32_t* TintedTextures::Find(const Texture& texture, raster::Tint tint) {
    const size_t count = texture.pixels().size();
    if (count == 0 || count > static_cast<size_t>(kMaxTexels) || !texture.pixels().data()) return nullptr;
    const Key key{texture.contentId(), std::bit_cast<uint32_t>(tint.k)};
    if (auto hit = offsets_.find(key); hit != offsets_.end()) return texels_.data() + hit->second;
    // 32 copies of the largest size fill the budget (32 * 16384 = 524288); after a refusal,
    // smaller ones may still fit.
    if (used_ + count > kBudgetTexels) {
        ranOut_ = true;
        return nullptr;
    }
    // Grown once to the budget and kept: no allocation frame after frame.
    if (texels_.size() < kBudgetTexels) texels_.resize(kBudgetTexels);
    const raster::TintChunk chunk = raster::ChunkOf(tint);
    raster::ModulateInto(texels_.data() + used_, texture.pixels().data(), static_cast<int>(count), chunk);
    offsets_.emplace(key, used_);
    used_ += count;
    return texels_.data() + (used_ - count);
}

}  // namespace engine
