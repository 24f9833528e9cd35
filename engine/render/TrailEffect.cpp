/*
 * Keeps a list of world positions, oldest first, and turns it into a ribbon mesh. LateUpdate
 * passes the frame time to Simulate, which ages, expires and appends points; bounds and Draw only
 * read what the last Simulate left. Both yield nothing until two points exist. Draw refills
 * mutable scratch vectors, so two Draw calls on one object must not overlap.
 */
#include "engine/render/TrailEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

void TrailEffect::SetSettings(const Settings& s) {
    settings_ = s;
    settings_.time = std::max(0.01f, settings_.time);
    // A ribbon needs two points, so a smaller cap could never draw.
    settings_.maxPoints = std::max<size_t>(2, settings_.maxPoints);
    points_.reserve(settings_.maxPoints);
}

void TrailEffect::Awake() { points_.reserve(settings_.maxPoints); }

void TrailEffect::Simulate(float dt) {
    for (Point& p : points_) p.age += std::max(0.f, dt);
    std::erase_if(points_, [this](const Point& p) { return p.age >= settings_.time; });
    // Ageing and expiry come first, so a trail that stopped emitting still fades out.
    if (!emitting_) return;
    const Vec2 head = transform().position().xy();
    // Measured from the last kept point, not the last frame, so slow motion adds up: with a 0.05
    // minimum and steps of 0.02, the third step drops a point.
    if (!points_.empty() && Vec2::Distance(points_.back().position, head) < settings_.minVertexDistance) return;
    if (points_.size() >= settings_.maxPoints) points_.erase(points_.begin());
    points_.push_back({head, 0});
}

void TrailEffect::LateUpdate() {
    const Time& t = world().time();
    Simulate(settings_.unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

Rect TrailEffect::bounds() const {
    if (points_.size() < 2) return {};
    // Points lie on the centre line; the wider end's half width, 0.15 for widths 0.3 and 0, covers
    // the edges.
    const float half = std::max(settings_.startWidth, settings_.endWidth) * 0.5f;
    Vec2 lo = points_.front().position, hi = lo;
    for (const Point& p : points_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    return Rect::MinMax(lo - Vec2{half, half}, hi + Vec2{half, half});
}

void TrailEffect::Draw(DrawList& list, const Camera& camera) const {
    const size_t n = points_.size();
    if (n < 2) return;
    const Sprite* sprite = settings_.sprite.get();
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;
    Vec2 uv0{0, 0}, uv1{1, 1};
    if (tex && tex->width() > 0 && tex->height() > 0) {
        const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        uv0 = {sprite->rect.x / tw, sprite->rect.y / th};
        uv1 = {(sprite->rect.x + sprite->rect.width) / tw, (sprite->rect.y + sprite->rect.height) / th};
    }
    vertices_.clear();
    indices_.clear();
    for (size_t i = 0; i < n; ++i) {
        // 0 at the head (newest), 1 at the tail.
        const float t = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        // The end points have one neighbour and stand in for the other themselves.
        const Vec2 prev = points_[i == 0 ? 0 : i - 1].position;
        const Vec2 next = points_[i + 1 < n ? i + 1 : i].position;
        Vec2 dir = next - prev;
        const float len = dir.Length();
        // Coinciding neighbours give no direction; the fixed one avoids dividing by zero.
        dir = len > 1e-6f ? dir / len : Vec2{1, 0};
        const Vec2 normal{-dir.y, dir.x};
        const float half = mathf::Lerp(settings_.startWidth, settings_.endWidth, t) * 0.5f;
        const Rgba8 c = Rgba8::From(Color::Lerp(settings_.startColor, settings_.endColor, t));
        const float u = mathf::Lerp(uv1.x, uv0.x, t);
        const Vec2 p = points_[i].position;
        vertices_.push_back({camera.WorldToPixel(p + normal * half), c, {u, uv0.y}});
        vertices_.push_back({camera.WorldToPixel(p - normal * half), c, {u, uv1.y}});
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i+1. For i = 1 the quad to the next point is triangles
            // 2,3,4 and 3,5,4.
            const auto b = static_cast<uint32_t>(2 * i);
            for (uint32_t k : {b, b + 1, b + 2, b + 1, b + 3, b + 2}) indices_.push_back(k);
        }
    }
    list.AddGeometry(tex, vertices_, indices_);
}

}  // namespace engine
