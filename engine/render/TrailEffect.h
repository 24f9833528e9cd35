#pragma once
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

// A ribbon behind a moving object (the star trail): points are dropped as the object moves
// and fade out after `time` seconds; the width and colour run from the head to the tail.
class TrailEffect : public WorldRenderer {
public:
    struct Settings {
        std::shared_ptr<const Sprite> sprite;  // stretched along the ribbon; null = plain colour
        float time = 0.5f;                     // seconds a point lives
        float startWidth = 0.3f, endWidth = 0; // world units, head to tail
        Color startColor = Color::White();
        Color endColor = Color::White().WithAlpha(0);
        float minVertexDistance = 0.05f;       // world units between points
        size_t maxPoints = 128;
        bool unscaledTime = false;
    };
    struct Point {
        Vec2 position;
        float age = 0;
    };

    const Settings& settings() const { return settings_; }
    void SetSettings(const Settings& s);
    bool emitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }
    void Clear() { points_.clear(); }
    size_t pointCount() const { return points_.size(); }
    const std::vector<Point>& points() const { return points_; }

    // Ages the points by dt and drops a new one at the transform if it moved far enough.
    void Simulate(float dt);

    Rect bounds() const override;
    void Draw(DrawList& list, const Camera& camera) const override;

    void Awake() override;
    void OnEnable() override { Clear(); }
    void LateUpdate() override;

private:
    Settings settings_;
    std::vector<Point> points_;  // oldest first
    bool emitting_ = true;
    mutable std::vector<DrawVertex> vertices_;
    mutable std::vector<uint32_t> indices_;
};

}  // namespace engine
