/*
 * Keeps the connected controls in the running engine's context, so callers in the same engine
 * share one link and connecting again replaces the earlier controls.
 */
#include "ads/AdMobSdkControls.h"

#include <utility>

#include "engine/Engine.h"

namespace qm {

namespace {

struct AdMobSdkLink {
    std::shared_ptr<IAdMobSdkControls> controls;
};

AdMobSdkLink& Link() { return engine::Engine::Current().context<AdMobSdkLink>(); }

}  // namespace

IAdMobSdkControls* AdMobSdkControls::Current() { return Link().controls.get(); }

void AdMobSdkControls::Connect(std::shared_ptr<IAdMobSdkControls> controls) { Link().controls = std::move(controls); }

}  // namespace qm
