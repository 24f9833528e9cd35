/*
 * Fits an orthographic camera to the device's aspect ratio and moves it around a remembered rest
 * position, either to adapt or to shake. Initialise records that position and the reference half
 * extents, and UpdateCamera derives size and place from them, so repeated calls do not add up.
 * Update runs the shake while one is active and otherwise refits the camera if asked to each
 * frame.
 */
#include "game/CameraScreenResolution.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace qm {

// Without a camera the reference ratio stands in, so GetScaleRatio gives 1.
float CameraScreenResolution::Aspect() const { return m_Camera ? m_Camera->aspect() : ReferenceAspectRatio(); }

void CameraScreenResolution::Initialise() {
    // An early call makes the one from Start do nothing, which keeps the recorded rest position
    // from being replaced by an adapted one.
    if (initialised_) return;
    initialised_ = true;
    if (!m_Camera) m_Camera = engine::Camera::main();
    if (m_Camera) cameraPos_ = m_Camera->transform().position();
    // These are half extents, like the orthographic size: 6.4 * 9 / 16 gives a half width of 3.6.
    defaultWidth_ = referenceOrthographicSize * ReferenceAspectRatio();
    defaultHeight_ = referenceOrthographicSize;
    UpdateCamera();
}

void CameraScreenResolution::Start() { Initialise(); }

void CameraScreenResolution::UpdateCamera() {
    if (!m_Camera) return;
    const float aspect = Aspect();
    float size = m_Camera->orthographicSize();
    engine::Vec3 pos = cameraPos_;
    if (maintainWidth) {
        size = onlyScaleThinnerScreen && aspect > ReferenceAspectRatio() ? referenceOrthographicSize
                                                                        : defaultWidth_ / aspect;
        // At aspect 0.5 the size is 3.6 / 0.5 = 7.2. With adaptPosition 1 the camera drops by 0.8,
        // and its top edge stays 6.4 above the rest position.
        pos.y += (defaultHeight_ - size) * static_cast<float>(adaptPosition);
    } else {
        // The size is kept here and x moves by the change in half width, so adaptPosition 1 holds
        // the right edge still.
        pos.x += (defaultWidth_ - size * aspect) * static_cast<float>(adaptPosition);
    }
    m_Camera->SetOrthographicSize(size);
    m_Camera->transform().SetPosition(pos);
    onChangeOrthographicSize(size);
}

void CameraScreenResolution::Update() {
    if (!m_Camera) return;
    if (camState_ == CamState::shaking) {
        timerShake_ += world().time().deltaTime();
        if (timerShake_ >= shakeTime) {
            camState_ = CamState::still;
            timerShake_ = 0;
            return;
        }
        // The sine starts at its peak and swings five times a second, while the last factor
        // shrinks the swing to nothing at shakeTime.
        const float a = std::sin((timerShake_ * 10 + 0.5f) * engine::mathf::kPi) * shakeMargin * (shakeTime - timerShake_);
        const float lift = (defaultHeight_ - m_Camera->orthographicSize()) * static_cast<float>(adaptPosition);
        m_Camera->transform().SetPosition({cameraPos_.x + a * shakeDirection_.x,
                                           cameraPos_.y + lift + a * shakeDirection_.y,
                                           cameraPos_.z + a * shakeDirection_.z});
    } else if (updatePerFrame) {
        UpdateCamera();
    }
}

// A call during a shake starts it over. The vector's length scales the swing as well as aiming it.
void CameraScreenResolution::ShakeCam(engine::Vec3 initialDirection) {
    shakeDirection_ = initialDirection;
    camState_ = CamState::shaking;
    timerShake_ = 0;
}

float CameraScreenResolution::GetScaleRatio() const { return ReferenceAspectRatio() / Aspect(); }

float CameraScreenResolution::GetAdaptDelta() const {
    return (defaultHeight_ - defaultWidth_ / Aspect()) * static_cast<float>(adaptPosition);
}

float CameraScreenResolution::GetOrthographicSize() const { return defaultWidth_ / Aspect(); }

}  // namespace qm
