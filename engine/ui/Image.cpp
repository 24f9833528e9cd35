/*
 * Turns a sprite, or a plain colour when there is none, into quads or a triangle fan for the
 * canvas. Populate picks a path by image type: one quad for simple, up to nine for sliced, a cut
 * quad or a radial fan for filled. Drawn rects run y up while texture pixels run y down, so source
 * rows are flipped on the way. Simple and filled images pass through DrawingRect, which can keep
 * the sprite's aspect.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasRendererContext.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Canvas units are reference pixels: a sprite of 100 pixels per unit shows one to one.
constexpr float kReferencePixelsPerUnit = 100;

Rect SourceRect(const Sprite& sprite) {
    if (sprite.rect.width > 0 && sprite.rect.height > 0) return sprite.rect;
    if (!sprite.texture) return {};
    return {0, 0, static_cast<float>(sprite.texture->width()), static_cast<float>(sprite.texture->height())};
}

// Canvas units covered by one sprite pixel: at 50 pixels per unit it is 100 / 50 = 2. A density of
// zero or less falls back to 1.
float UnitsPerSpritePixel(const Sprite& sprite) {
    return sprite.pixelsPerUnit > 0 ? kReferencePixelsPerUnit / sprite.pixelsPerUnit : 1.f;
}

// Texture pixel under a point of the drawn rect (textures are y down).
Vec2 UvAt(const Rect& local, const Rect& src, Vec2 p) {
    const float fx = local.width != 0 ? (p.x - local.x) / local.width : 0;
    const float fy = local.height != 0 ? (p.y - local.y) / local.height : 0;
    // fy counts up from the bottom, so it is flipped: the top edge (fy = 1) gives src.y, the first
    // row.
    return {src.x + fx * src.width, src.y + (1 - fy) * src.height};
}

// Direction on the unit square's boundary for an angle in degrees, corners at 45 degrees.
Vec2 SquarePoint(float degrees) {
    const float r = degrees * mathf::kDeg2Rad;
    const Vec2 d{std::cos(r), std::sin(r)};
    // Dividing by the larger component pushes the circle point out to the square, so 45 degrees
    // gives (1, 1).
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}
}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = mathf::Clamp01(amount);
    SetVerticesDirty();
}

float Image::preferredWidth() {
    if (!sprite_) return 0;
    return SourceRect(*sprite_).width * UnitsPerSpritePixel(*sprite_);
}

float Image::preferredHeight() {
    if (!sprite_) return 0;
    return SourceRect(*sprite_).height * UnitsPerSpritePixel(*sprite_);
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite_) return;
    // With both anchors at one point the size delta is the full size rather than a difference from
    // a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

Rect Image::DrawingRect(const Rect& rect) const {
    if (!preserveAspect_ || !sprite_) return rect;
    const Rect src = SourceRect(*sprite_);
    if (src.width <= 0 || src.height <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float spriteAspect = src.width / src.height;
    const float rectAspect = rect.width / rect.height;
    Rect r = rect;
    // The sprite is wider in shape than the rect, so width limits: a 200x100 sprite in a 100x100
    // rect becomes 100x50, moved up by 25 to stay centred.
    if (spriteAspect > rectAspect) {
        r.height = rect.width / spriteAspect;
        r.y = rect.y + (rect.height - r.height) / 2;
    } else {
        r.width = rect.height * spriteAspect;
        r.x = rect.x + (rect.width - r.width) / 2;
    }
    return r;
}

void Image::Populate(CanvasRendererContext& ctx, const Rect& rect) {
    // Dropping the sprite keeps the error from repeating on each rebuild and lets the paths below
    // rely on a set sprite having a texture.
    if (sprite_ && !sprite_->texture) {
        Log::Error("Image '{}': sprite '{}' has no texture; drawing a plain rect", gameObject().name(), sprite_->name);
        sprite_ = nullptr;
    }
    switch (type_) {
        case ImageType::Simple: PopulateSimple(ctx, rect); break;
        case ImageType::Sliced: PopulateSliced(ctx, rect); break;
        case ImageType::Filled: PopulateFilled(ctx, rect); break;
    }
}

void Image::PopulateSimple(CanvasRendererContext& ctx, const Rect& rect) {
    const Texture* tex = sprite_ ? sprite_->texture.get() : nullptr;
    const Rect src = sprite_ ? SourceRect(*sprite_) : Rect{};
    ctx.AddQuad(tex, src, DrawingRect(rect), color());
}

void Image::PopulateSliced(CanvasRendererContext& ctx, const Rect& rect) {
    if (!sprite_ || sprite_->border.IsZero()) return PopulateSimple(ctx, rect);
    const Rect src = SourceRect(*sprite_);
    const SpriteBorder& b = sprite_->border;
    const float k = UnitsPerSpritePixel(*sprite_);
    float left = b.left() * k, right = b.right() * k, bottom = b.bottom() * k, top = b.top() * k;
    // Borders wider than the rect shrink together so the corners still meet.
    if (left + right > rect.width && left + right > 0) {
        // Borders of 30 and 30 in a rect 40 wide scale by 40 / 60 to 20 each, which leaves no
        // middle column.
        const float s = rect.width / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > rect.height && bottom + top > 0) {
        const float s = rect.height / (bottom + top);
        bottom *= s;
        top *= s;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    // Source cuts use the raw border pixels, not the scaled or shrunk ones, so a squeezed corner
    // still shows its whole artwork.
    const float sxs[4] = {src.x, src.x + b.left(), src.x + src.width - b.right(), src.x + src.width};
    // Measured from the sprite's bottom edge, up.
    const float sys[4] = {0, b.bottom(), src.height - b.top(), src.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect local{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Flips the row into y-down pixels: with height 32 and a bottom border of 8, row 0
            // starts at src.y + 32 - 8 = src.y + 24.
            const Rect part{sxs[i], src.y + src.height - sys[j + 1], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]};
            if (local.width <= 0 || local.height <= 0 || part.width <= 0 || part.height <= 0) continue;
            ctx.AddQuad(sprite_->texture.get(), part, local, color());
        }
}

std::vector<Vec2> Image::RadialFillPolygon(const Rect& rect, float amount, int origin, bool clockwise) {
    amount = mathf::Clamp01(amount);
    if (amount <= 0) return {};
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    // Angles grow counterclockwise, so a clockwise sweep is negative: half a turn from the bottom
    // runs from -90 to -270.
    const float sweep = (clockwise ? -360.f : 360.f) * amount;
    const float end = start + sweep;
    std::vector<float> angles{start};
    // The corners (odd multiples of 45 degrees) crossed on the way.
    for (int k = -12; k <= 12; ++k) {
        const float corner = 45.f + 90.f * static_cast<float>(k);
        // Strict comparison drops a corner equal to the end angle, which is added below anyway.
        // For that half turn the corners are -135 and -225.
        const bool inside = clockwise ? (corner < start && corner > end) : (corner > start && corner < end);
        if (inside) angles.push_back(corner);
    }
    if (clockwise)
        std::sort(angles.begin() + 1, angles.end(), std::greater<>());
    else
        std::sort(angles.begin() + 1, angles.end());
    angles.push_back(end);

    const Vec2 c = rect.center();
    const Vec2 half = rect.size() / 2;
    std::vector<Vec2> points{c};
    for (float a : angles) {
        const Vec2 q = SquarePoint(a);
        points.push_back({c.x + q.x * half.x, c.y + q.y * half.y});
    }
    return points;
}

void Image::PopulateFilled(CanvasRendererContext& ctx, const Rect& rect) {
    const float amount = fillAmount_;
    if (amount <= 0) return;
    const Texture* tex = sprite_ ? sprite_->texture.get() : nullptr;
    const Rect src = sprite_ ? SourceRect(*sprite_) : Rect{};
    const Rect drawn = DrawingRect(rect);
    if (fillMethod_ != FillMethod::Radial360) {
        Rect local = drawn;
        if (fillMethod_ == FillMethod::Horizontal) {
            local.width = drawn.width * amount;
            // Filling from the far side moves the rect: 0.25 of a 200 wide rect is 50 wide and
            // starts 150 in.
            if (fillOrigin_ == 1) local.x = drawn.x + drawn.width - local.width;
        } else {
            local.height = drawn.height * amount;
            if (fillOrigin_ == 1) local.y = drawn.y + drawn.height - local.height;
        }
        Rect part = src;
        if (tex) {
            // Texture y runs down, so the upper left corner has the smallest coordinates and the
            // lower right the largest. Cutting the source like the rect reveals the sprite instead
            // of squeezing it.
            const Vec2 a = UvAt(drawn, src, {local.x, local.y + local.height});
            const Vec2 b = UvAt(drawn, src, {local.x + local.width, local.y});
            part = Rect::MinMax(a, b);
        }
        ctx.AddQuad(tex, part, local, color());
        return;
    }
    const std::vector<Vec2> fan = RadialFillPolygon(drawn, amount, fillOrigin_, fillClockwise_);
    std::vector<UiVertex> vertices;
    vertices.reserve(fan.size());
    for (const Vec2& p : fan) vertices.push_back({p, tex ? UvAt(drawn, src, p) : Vec2{}, color()});
    std::vector<int> indices;
    // Each triangle joins the centre to two neighbouring outline points. A full turn has 7 points,
    // as the first boundary point comes back at the end, and makes 5 triangles.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    ctx.AddMesh(tex, vertices, indices);
}

}  // namespace engine
