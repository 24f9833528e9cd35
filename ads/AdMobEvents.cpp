/*
 * Fetches the shared event chains from the current engine's context.
 */
#include "ads/AdMobEvents.h"

#include "engine/Engine.h"

namespace qm {

AdMobEvents& AdMobEvents::Current() { return engine::Engine::Current().context<AdMobEvents>(); }

}  // namespace qm
