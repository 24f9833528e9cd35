/*
 * Works out how many world units the view spans and how many pixels one unit takes, then lets
 * callers read or move the view's left and right edges. Adapt stores the sizes; the edge methods
 * combine the stored width with the camera's current x. They need Adapt to have run first, and
 * again after a screen change.
 */
#include "game/CameraResolutionAdaptDevices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace qm {

void CameraResolutionAdaptDevices::Adapt() {
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    // With both flags set the height wins. With neither set no size is computed, and the stored
    // values stay as they were.
    if (fixedHeight && fixedWidth) {
        engine::Log::Info("The screen is only fixed by 1 dimension, hight will be taken by default");
        fixedWidth = false;
    }
    const int screenW = cam->pixelWidth(), screenH = cam->pixelHeight();
    if (fixedHeight) {
        hightScreen_ = 2 * cam->orthographicSize();
        // Half the height in whole pixels, so that an odd height reads like the even one below it.
        pixelPerUnitWorld_ = static_cast<float>(screenH / 2) / cam->orthographicSize();
        widthScreen_ = static_cast<float>(screenW) / pixelPerUnitWorld_;
    } else if (fixedWidth) {
        // With the defaults, 1920 * 0.5 / 9.6 is 100 pixels per unit, so the width is 1080 / 100 =
        // 10.8 units on any device.
        widthScreen_ = standardScreen.x / (standardScreen.y * 0.5f / standardOrthographicSize);
        pixelPerUnitWorld_ = static_cast<float>(screenW) / widthScreen_;
        hightScreen_ = static_cast<float>(screenH) / pixelPerUnitWorld_;
        // A 1080 x 2400 screen shows 24 units of height, so the size, half of that, becomes 12.
        cam->SetOrthographicSize(hightScreen_ * 0.5f);
    }
}

float CameraResolutionAdaptDevices::LeftView() const {
    return cam ? cam->transform().position().x - widthScreen_ / 2 : 0;
}

void CameraResolutionAdaptDevices::SetLeftView(float left) {
    if (!cam) return;
    engine::Vec3 p = cam->transform().position();
    p.x = left + widthScreen_ / 2;
    cam->transform().SetPosition(p);
}

float CameraResolutionAdaptDevices::RightView() const {
    return cam ? cam->transform().position().x + widthScreen_ / 2 : 0;
}

void CameraResolutionAdaptDevices::SetRightView(float right) {
    if (!cam) return;
    engine::Vec3 p = cam->transform().position();
    p.x = right - widthScreen_ / 2;
    cam->transform().SetPosition(p);
}

}  // namespace qm
