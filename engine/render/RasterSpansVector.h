#pragma once
#include <cstdint>

// Vector versions of the hot spans for x86-64 CPUs that have the instructions, in GCC builds
// (whose target attributes let one build carry them and still run on any x86-64). The
// arithmetic is the plain loops' to the bit, wrap-arounds included.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QM_HAS_VECTOR_SPANS 1

namespace engine::raster::avx2 {

inline bool Available() { return __builtin_cpu_supports("avx2"); }
void SampleAffine(uint32_t* out, const uint32_t* texels, int32_t width, int32_t u, int32_t v, int32_t du, int32_t dv,
                  int n);
// out = src scaled by one factor pixel (out may be src).
void ModulateBy(uint32_t* out, const uint32_t* src, uint32_t factors, int n);
void ModulateEach(uint32_t* pixels, const uint32_t* factors, int n);
void BlendOver(uint32_t* dst, const uint32_t* src, int n);
void BlendSolid(uint32_t* dst, uint32_t src, int n);

}  // namespace engine::raster::avx2

#else
#define QM_HAS_VECTOR_SPANS 0
#endif
