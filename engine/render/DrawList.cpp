/*
 * Gathers quads and indexed triangles into one vertex array and one index array, and divides the
 * indices into runs that share a texture and clip. Each triangle call asks CommandFor for the run
 * to extend, appends vertices and indices, then raises that run's indexCount. A run is a
 * contiguous index range, so only the last command can grow. The top of the clip stack decides
 * which clip a run gets and whether anything is added at all.
 */
#include "engine/render/DrawList.h"

#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    clipStack_.clear();
}

// The returned pointer points into commands_, so it must be used before another command is added.
DrawCommand* DrawList::CommandFor(const Texture* texture) {
    const bool clipped = !clipStack_.empty();
    const Rect clip = clipped ? clipStack_.back() : Rect{};
    // Everything is clipped away: nothing to add.
    if (clipped && (clip.width <= 0 || clip.height <= 0)) return nullptr;
    // Only the last command is considered: joining an earlier one would change the drawing order
    // as well as break its index range.
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        if (last.kind == DrawCommand::Kind::Triangles && last.texture == texture && last.clipped == clipped &&
            (!clipped || last.clip == clip))
            return &last;
    }
    DrawCommand& c = commands_.emplace_back();
    c.texture = texture;
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    c.clipped = clipped;
    c.clip = clip;
    return &c;
}

void DrawList::AddQuad(const Texture* texture, Rect src, const std::array<Vec2, 4>& dst, Color color) {
    DrawCommand* cmd = CommandFor(texture);
    if (!cmd) return;
    Vec2 uv0{0, 0}, uv1{1, 1};
    // A 32x32 src at (64, 0) in a 128x64 texture gives uv (0.5, 0) to (0.75, 0.5). Without a
    // usable texture size or src, the full 0..1 range stays.
    if (texture && texture->width() > 0 && texture->height() > 0 && src.width > 0 && src.height > 0) {
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        uv0 = {src.x / tw, src.y / th};
        uv1 = {(src.x + src.width) / tw, (src.y + src.height) / th};
    }
    const Rgba8 c = Rgba8::From(color);
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({dst[0], c, {uv0.x, uv0.y}});
    vertices_.push_back({dst[1], c, {uv1.x, uv0.y}});
    vertices_.push_back({dst[2], c, {uv1.x, uv1.y}});
    vertices_.push_back({dst[3], c, {uv0.x, uv1.y}});
    // Two triangles sharing the diagonal from corner 0 to corner 2; IsPlainQuad looks for exactly
    // this index order.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    cmd->indexCount += 6;
}

void DrawList::AddGeometry(const Texture* texture, std::span<const DrawVertex> vertices,
                           std::span<const uint32_t> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    DrawCommand* cmd = CommandFor(texture);
    if (!cmd) return;
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Leftover indices that do not complete a triangle are dropped: 8 indices give 6.
    const size_t whole = indices.size() - indices.size() % 3;
    uint32_t added = 0;
    for (size_t i = 0; i < whole; i += 3) {
        // A triangle pointing past the vertices would make the renderer reject the whole run.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size())
            continue;
        // The caller's indices start at 0 for its own vertices, so base shifts them to where those
        // vertices landed in vertices_.
        for (size_t k = 0; k < 3; ++k) indices_.push_back(base + indices[i + k]);
        added += 3;
    }
    cmd->indexCount += added;
}

void DrawList::AddRect(Rect dst, Color color) {
    AddQuad(nullptr, {}, {Vec2{dst.x, dst.y}, Vec2{dst.x + dst.width, dst.y},
                          Vec2{dst.x + dst.width, dst.y + dst.height}, Vec2{dst.x, dst.y + dst.height}},
            color);
}

// Takes no clip from the stack, and its kind keeps later triangles from joining a run begun before
// the clear.
void DrawList::AddClear(Color color) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::Clear;
    c.clearColor = color;
    c.firstIndex = static_cast<uint32_t>(indices_.size());
}

void DrawList::PushClip(Rect r) {
    // Turns a negative size into the same area with a positive one, as CommandFor would take it
    // for hidden: x = 10, width = -4 becomes x = 6, width = 4.
    if (r.width < 0) { r.x += r.width; r.width = -r.width; }
    if (r.height < 0) { r.y += r.height; r.height = -r.height; }
    // Stores the intersection, so the top entry is the whole effective clip and popping it
    // restores the outer one.
    clipStack_.push_back(clipStack_.empty() ? r : Intersect(clipStack_.back(), r));
}

void DrawList::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

namespace {
bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
}  // namespace

// Reads six indices and, once their pattern matches, four vertices from the first index on, so the
// caller must make sure both exist. Edges are compared for alignment, not direction, so a mirrored
// quad passes too.
bool IsPlainQuad(const DrawVertex* v, const uint32_t* i) {
    const uint32_t b = i[0];
    if (i[1] != b + 1 || i[2] != b + 2 || i[3] != b || i[4] != b + 2 || i[5] != b + 3) return false;
    const DrawVertex* q = v + b;
    return Near(q[0].position.y, q[1].position.y) && Near(q[1].position.x, q[2].position.x) &&
           Near(q[2].position.y, q[3].position.y) && Near(q[3].position.x, q[0].position.x) &&
           Near(q[0].uv.y, q[1].uv.y) && Near(q[1].uv.x, q[2].uv.x) && Near(q[2].uv.y, q[3].uv.y) &&
           Near(q[3].uv.x, q[0].uv.x) && q[0].color == q[1].color && q[0].color == q[2].color &&
           q[0].color == q[3].color;
}

}  // namespace engine
