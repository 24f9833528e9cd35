#pragma once
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: 0 = left, 1 = right. Vertical: 0 = bottom, 1 = top.
// Radial360: the radial:: values.
namespace radial {
inline constexpr int kBottom = 0, kRight = 1, kTop = 2, kLeft = 3;
}

// A sprite (or a plain colour when there is none) drawn simple, 9-sliced or partly filled.
class Image : public Graphic {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); SetVerticesDirty(); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // See above for the values per method.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    void Populate(CanvasRendererContext& ctx, const Rect& rect) override;
    float preferredWidth() override;
    float preferredHeight() override;

    // Sets the RectTransform size to the sprite's size in pixels.
    void SetNativeSize();

    // The rect actually covered for Simple with preserveAspect (else rect itself).
    Rect DrawingRect(const Rect& rect) const;
    // Outline of a radial fill: the rect's centre first, then the boundary points in fill
    // order. Empty for amount 0.
    static std::vector<Vec2> RadialFillPolygon(const Rect& rect, float amount, int origin, bool clockwise);

private:
    void PopulateSimple(CanvasRendererContext& ctx, const Rect& rect);
    void PopulateSliced(CanvasRendererContext& ctx, const Rect& rect);
    void PopulateFilled(CanvasRendererContext& ctx, const Rect& rect);

    std::shared_ptr<const Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
