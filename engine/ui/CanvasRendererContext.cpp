/*
 * Turns quads and meshes from an element's own space into pixel-space geometry for the draw list,
 * multiplying the inherited alpha into the colors on the way.
 */
#include "engine/ui/CanvasRendererContext.h"

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

void CanvasRendererContext::AddQuad(const Texture* texture, const Rect& src, const Rect& local, Color color) {
    if (local.width == 0 || local.height == 0) return;
    color.a *= alpha_;
    // Own space is y up, so the top edge is at y + height.
    const std::array<Vec2, 4> corners = {
        toPixels_.Apply({local.x, local.y + local.height}), toPixels_.Apply(local.max()),
        toPixels_.Apply({local.x + local.width, local.y}), toPixels_.Apply(local.min())};
    // For a rect of positive size the corners run top left, top right, bottom right, bottom left.
    list_.AddQuad(texture, src, corners, color);
}

void CanvasRendererContext::AddMesh(const Texture* texture, const std::vector<UiVertex>& vertices,
                                    const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) return;
    // Scales uv from texture pixels to fractions: u = 64 on a texture 256 wide becomes 0.25.
    // Without a texture or with a zero size the factor is 0, which avoids dividing by zero.
    const float invW = texture && texture->width() > 0 ? 1.f / static_cast<float>(texture->width()) : 0.f;
    const float invH = texture && texture->height() > 0 ? 1.f / static_cast<float>(texture->height()) : 0.f;
    std::vector<DrawVertex> out;
    out.reserve(vertices.size());
    for (const UiVertex& v : vertices) {
        Color c = v.color;
        c.a *= alpha_;
        DrawVertex d;
        d.position = toPixels_.Apply(v.position);
        d.color = Rgba8::From(c);
        d.uv = {v.uv.x * invW, v.uv.y * invH};
        out.push_back(d);
    }
    std::vector<uint32_t> idx;
    idx.reserve(indices.size());
    for (int i : indices)
        if (i >= 0 && static_cast<size_t>(i) < vertices.size()) idx.push_back(static_cast<uint32_t>(i));
    // Integer division trims the list to whole triangles: 8 indices become 6.
    idx.resize(idx.size() / 3 * 3);
    list_.AddGeometry(texture, out, idx);
}

}  // namespace engine
