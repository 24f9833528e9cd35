#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

// A small burst-and-stream emitter of camera-facing quads in world space (sparkles, dust).
// Particles keep moving where they were emitted even when the emitter moves on.
class ParticleEffect : public WorldRenderer {
public:
    struct Settings {
        std::shared_ptr<const Sprite> sprite;  // null draws plain squares
        float lifetime = 1.0f;                 // seconds
        float emissionRate = 10;               // particles per second while playing
        float minSpeed = 1, maxSpeed = 2;      // world units per second
        float direction = 90;                  // degrees, 90 = up
        float spread = 360;                    // full cone angle in degrees
        float startSize = 0.2f, endSize = 0;   // world units
        Color startColor = Color::White();
        Color endColor = Color::White().WithAlpha(0);
        Vec2 gravity{0, 0};
        float spin = 0;                        // degrees per second
        size_t maxParticles = 200;
        bool loop = true;
        float duration = 1;                    // seconds of emission when not looping
        bool playOnAwake = false;
        bool unscaledTime = false;
    };
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float rotation = 0;
    };

    const Settings& settings() const { return settings_; }
    void SetSettings(const Settings& s);
    void SetSeed(uint32_t seed) { random_.Seed(seed); }

    void Play();
    // Stops emitting; live particles finish unless clear is set.
    void Stop(bool clear = false);
    // Emits count particles at once (a burst), whether playing or not.
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    // True while emitting or while particles are still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances by dt seconds (Update does this with the frame's delta).
    void Simulate(float dt);

    Rect bounds() const override;
    void Draw(DrawList& list, const Camera& camera) const override;

    void Awake() override;
    void Update() override;

private:
    Settings settings_;
    std::vector<Particle> particles_;
    Random random_{12345};
    float emitDebt_ = 0;
    float playTime_ = 0;
    bool playing_ = false;
};

}  // namespace engine
