/*
 * Runs a particle emitter whose Update passes a scaled or unscaled frame delta to Simulate, which
 * moves and expires particles and then emits new ones. Draw and bounds only read the resulting
 * list. A particle keeps its own lifetime from birth, while gravity, spin, sizes and colours are
 * read from the settings at each use, so changing those affects live particles as well.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

void ParticleEffect::SetSettings(const Settings& s) {
    settings_ = s;
    // The minimum keeps Draw's division of age by lifetime away from zero.
    settings_.lifetime = std::max(0.01f, settings_.lifetime);
    settings_.emissionRate = std::max(0.f, settings_.emissionRate);
    if (settings_.maxSpeed < settings_.minSpeed) std::swap(settings_.minSpeed, settings_.maxSpeed);
    particles_.reserve(settings_.maxParticles);
}

void ParticleEffect::Awake() {
    particles_.reserve(settings_.maxParticles);
    if (settings_.playOnAwake) Play();
}

// Restarts the emission clock and drops any fractional particle owed; particles already alive
// stay.
void ParticleEffect::Play() {
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
}

void ParticleEffect::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

// Particles beyond maxParticles are dropped, not postponed, and a negative count emits nothing.
void ParticleEffect::Emit(int count) {
    const Vec2 origin = transform().position().xy();
    for (int i = 0; i < count && particles_.size() < settings_.maxParticles; ++i) {
        // The spread is centred on the direction: direction 90 with spread 60 gives angles between
        // 60 and 120 degrees.
        const float angle = (settings_.direction + (random_.Range(0.f, 1.f) - 0.5f) * settings_.spread) * mathf::kDeg2Rad;
        const float speed = mathf::Lerp(settings_.minSpeed, settings_.maxSpeed, random_.Range(0.f, 1.f));
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = settings_.lifetime;
        p.rotation = random_.Range(0.f, 360.f);
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += settings_.spin * dt;
    }
    // Expired particles go before emission so that their places under maxParticles are free for
    // new ones, which are first moved in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    // The fraction carries over between steps, or low rates would never emit: 10 per second at
    // 0.016 s adds 0.16 a step, so the seventh step reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += settings_.emissionRate * dt;
    const int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
    // Checked after emitting, so the step that reaches the duration still emits its full share.
    if (!settings_.loop && playTime_ >= settings_.duration) playing_ = false;
}

void ParticleEffect::Update() {
    const Time& t = world().time();
    Simulate(settings_.unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

Rect ParticleEffect::bounds() const {
    if (particles_.empty()) return {};
    // A turned square's corner lies about 0.707 of its size from the centre, so 0.75 covers any
    // rotation: size 0.2 reaches 0.141 and gets 0.15.
    const float half = std::max(settings_.startSize, settings_.endSize) * 0.75f;  // rotated squares reach further
    Vec2 lo = particles_.front().position, hi = lo;
    for (const Particle& p : particles_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    return Rect::MinMax(lo - Vec2{half, half}, hi + Vec2{half, half});
}

void ParticleEffect::Draw(DrawList& list, const Camera& camera) const {
    const Sprite* sprite = settings_.sprite.get();
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;
    const Rect src = sprite ? sprite->rect : Rect{};
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const float half = mathf::Lerp(settings_.startSize, settings_.endSize, t) * 0.5f;
        const Color c = Color::Lerp(settings_.startColor, settings_.endColor, t);
        if (half <= 0 || c.a <= 0) continue;
        const float rad = p.rotation * mathf::kDeg2Rad;
        // ax is half the quad's width along its rotated x axis, and ay is the same vector turned a
        // quarter counter-clockwise. With rotation 0 and half 0.1 they are (0.1, 0) and (0, 0.1).
        const Vec2 ax{std::cos(rad) * half, std::sin(rad) * half};
        const Vec2 ay{-ax.y, ax.x};
        // Top-left, top-right, bottom-right, bottom-left in world space, then to pixels.
        list.AddQuad(tex, src,
                     {camera.WorldToPixel(p.position - ax + ay), camera.WorldToPixel(p.position + ax + ay),
                      camera.WorldToPixel(p.position + ax - ay), camera.WorldToPixel(p.position - ax - ay)},
                     c);
    }
}

}  // namespace engine
