#pragma once
#include "engine/core/Component.h"

namespace engine {
class ParticleEffect;
}

namespace qm {

// Plays its particle effect each time it is enabled and removes its object once the effect's
// duration has passed (the star burst).
class ParticleDespawnOnFinish : public engine::Component {
public:
    engine::ParticleEffect* m_ParticleSystem = nullptr;  // null: the effect on this object
    void OnEnable() override;

private:
    engine::Task DespawnAfter(float seconds);
};

}  // namespace qm
