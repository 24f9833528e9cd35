#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// Orthographic 2D camera looking down -z at its transform's x, y. Screen points are pixels
// with the origin at the bottom-left, y up; the view fills the device screen.
class Camera : public Component {
public:
    using ClearFlags = CameraClearFlags;

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight);
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    // Bit per layer; all layers by default.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask_ >> layer) & 1) != 0; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // World units per screen pixel.
    float unitsPerPixel() const;
    // The world rectangle the camera sees.
    Rect viewBounds() const;

    // screen.z is the distance in front of the camera; the result keeps the camera's z + distance.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // z of the result = distance of the point in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // World point to SDL pixels (origin top-left), what draw lists use.
    Vec2 WorldToPixel(Vec2 world) const;

    // Active and enabled cameras of the current world, by depth (ties: hierarchy order).
    static std::vector<Camera*> AllCameras();
    // The camera tagged "MainCamera", else the first of AllCameras(); null when none.
    static Camera* main();

private:
    float orthographicSize_ = 5;
    float depth_ = 0;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    int cullingMask_ = ~0;
};

}  // namespace engine
