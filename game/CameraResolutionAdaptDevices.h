#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace qm {

// Works out how much of the world the camera shows when one screen dimension is fixed: the
// height by the camera's size, or the width of the standard 1080 x 1920 screen (10.8 units).
class CameraResolutionAdaptDevices : public engine::Component {
public:
    engine::Camera* cam = nullptr;  // null: the main camera
    bool fixedWidth = false;
    bool fixedHeight = false;
    engine::Vec2 standardScreen{1080, 1920};
    float standardOrthographicSize = 9.6f;

    void Awake() override { Adapt(); }
    // Called on creation; again after a screen change.
    void Adapt();

    float WidthScreen() const { return widthScreen_; }
    float HightScreen() const { return hightScreen_; }
    float PixelPerUnitWorld() const { return pixelPerUnitWorld_; }
    float LeftView() const;
    void SetLeftView(float left);
    float RightView() const;
    void SetRightView(float right);

private:
    float widthScreen_ = 0;
    float hightScreen_ = 0;
    float pixelPerUnitWorld_ = 0;
};

}  // namespace qm
