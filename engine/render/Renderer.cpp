#include "engine/render/Renderer.h"

namespace engine {
namespace {
class NullRenderer final : public Renderer {};
}  // namespace
std::unique_ptr<Renderer> CreateRenderer(const EngineConfig&) { return std::make_unique<NullRenderer>(); }
}  // namespace engine
