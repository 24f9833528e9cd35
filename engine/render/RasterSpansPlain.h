#pragma once
#include <cstdint>

#include "engine/render/RasterSpans.h"

// The spans as plain loops, for any CPU and compiler: the functions in RasterSpans.h run these
// where the CPU has no vector version, and tests hold the vector versions to them.
namespace engine::raster::plain {

void SampleAffine(uint32_t* out, const uint32_t* texels, int32_t width, int32_t u, int32_t v, int32_t du, int32_t dv,
                  int n);
void Modulate(uint32_t* pixels, int n, Tint tint);
void ModulateInto(uint32_t* out, const uint32_t* src, int n, const TintChunk& tint);
void ModulateEach(uint32_t* pixels, const uint32_t* factors, int n);
void BlendOver(uint32_t* dst, const uint32_t* src, int n);
void BlendSolid(uint32_t* dst, uint32_t src, int n);

}  // namespace engine::raster::plain
