/*
 * Plays an effect on enable and starts a task that waits out its configured duration, then
 * destroys the object; with no effect found, the object stays.
 */
#include "game/ParticleDespawnOnFinish.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleEffect.h"

namespace qm {

void ParticleDespawnOnFinish::OnEnable() {
    if (!m_ParticleSystem) m_ParticleSystem = GetComponent<engine::ParticleEffect>();
    if (!m_ParticleSystem) return;
    m_ParticleSystem->Play();
    StartTask(DespawnAfter(m_ParticleSystem->settings().duration), "ParticleDespawn");
}

engine::Task ParticleDespawnOnFinish::DespawnAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    engine::GameObject::Destroy(&gameObject());
}

}  // namespace qm
