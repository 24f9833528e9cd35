#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace qm {

class CameraScreenResolution;

// Pinch (two fingers) and wheel zoom of an orthographic camera, about the point under the
// fingers (or the mouse): that picture point stays where it is on screen.
class CameraZoom : public engine::Component {
public:
    engine::Camera* Camera = nullptr;  // null: the main camera
    bool IgnoreGuiFingers = true;
    int RequiredFingerCount = 0;  // 0 = any
    float Zoom = 50;
    bool ZoomClamp = false;
    float ZoomMin = 10;
    float ZoomMax = 60;

    // ZoomMax / Zoom: 1 fully zoomed out, larger when zoomed in.
    float ZoomRatio() const { return Zoom > 0 ? ZoomMax / Zoom : 1; }

    // Follows the adapter's size: Zoom and ZoomMax both become each new size.
    void SetScreenResolution(CameraScreenResolution* adapter);
    // Applies a size to the camera now (clamped when ZoomClamp), keeping the screen point
    // focus over the same world point; the camera's position is then bounded.
    void SetZoom(float zoom);
    void ZoomAbout(float zoom, engine::Vec2 focusScreen);

    // Where the camera may be: the picture's bound installs itself here.
    std::function<engine::Vec3(engine::Vec3 proposed)> boundPosition;

    void LateUpdate() override;

    // (Zoom, pinch ratio) every frame; a ratio below 1 means the player zoomed in.
    engine::Event<float, float> onZoomRatioChange;

    engine::Camera* TargetCamera() const;

private:
    engine::ScopedConnection resolutionChanged_;
};

}  // namespace qm
