#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Texture;

// 8-bit RGBA, laid out like SDL_Color so vertices go to SDL without conversion.
struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Rgba8 From(Color c) { return {c.r8(), c.g8(), c.b8(), c.a8()}; }
    constexpr bool operator==(const Rgba8&) const = default;
};

// One vertex in SDL pixel coordinates (origin top-left, y down); uv in 0..1 of the texture.
struct DrawVertex {
    Vec2 position;
    Rgba8 color;
    Vec2 uv;
};

// A run of triangles sharing a texture and a clip rectangle, or a clear of the target.
struct DrawCommand {
    enum class Kind : uint8_t { Triangles, Clear };
    Kind kind = Kind::Triangles;
    const Texture* texture = nullptr;  // null = plain coloured triangles
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    Rect clip;          // SDL pixels, (x, y) top-left
    Color clearColor;   // Kind::Clear only
};

// A flat list of triangles for the renderer, used for world and UI drawing alike. Clearing
// keeps the capacity so that a reused list does not allocate frame after frame.
class DrawList {
public:
    void Clear();

    // dstCorners in SDL pixels: top-left, top-right, bottom-right, bottom-left of the image.
    // src in texture pixels; an empty src means the whole texture.
    void AddQuad(const Texture* texture, Rect src, const std::array<Vec2, 4>& dstCorners, Color color);
    // Triangles by index into vertices (indices are relative to this call's vertices).
    void AddGeometry(const Texture* texture, std::span<const DrawVertex> vertices,
                     std::span<const uint32_t> indices);
    // An untextured filled rectangle; dst in SDL pixels, (x, y) top-left.
    void AddRect(Rect dst, Color color);
    // Fills the whole target, ignoring clips.
    void AddClear(Color color);

    // Clips what follows to r (intersected with the current clip) until the matching PopClip.
    void PushClip(Rect r);
    void PopClip();
    bool hasClip() const { return !clipStack_.empty(); }
    Rect currentClip() const { return clipStack_.empty() ? Rect{} : clipStack_.back(); }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t quadCount() const { return indices_.size() / 6; }
    bool empty() const { return commands_.empty(); }

private:
    // The command to append to, or null when the current clip hides everything.
    DrawCommand* CommandFor(const Texture* texture);

    std::vector<DrawCommand> commands_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Rect> clipStack_;
};

// True when the six indices at i draw one axis-aligned quad as AddQuad lays it out (top-left,
// top-right, bottom-right, bottom-left) with one colour and an image that is not turned: the
// renderers draw these far faster than general triangles.
bool IsPlainQuad(const DrawVertex* vertices, const uint32_t* indices);

}  // namespace engine
