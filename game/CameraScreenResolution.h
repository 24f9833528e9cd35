#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace qm {

enum class CamState { still = 0, shaking = 1 };

// Sizes the camera for the device: keeps the width (or the height) the reference 9:16 screen
// shows, optionally shifting the camera so its top edge stays put, and shakes it on request.
class CameraScreenResolution : public engine::Component {
public:
    engine::Vec2 referenceAspectRatio{9, 16};
    float referenceOrthographicSize = 6.4f;
    bool maintainWidth = true;
    bool onlyScaleThinnerScreen = false;
    int adaptPosition = 0;
    float shakeMargin = 1;
    float shakeTime = 1;
    bool updatePerFrame = false;
    engine::Camera* m_Camera = nullptr;  // null: the main camera

    float ReferenceAspectRatio() const { return referenceAspectRatio.x / referenceAspectRatio.y; }
    float defaultWidth() const { return defaultWidth_; }
    float defaultHeight() const { return defaultHeight_; }
    engine::Vec3 CameraPos() const { return cameraPos_; }
    CamState camState() const { return camState_; }

    // Takes the camera and its position, then sizes it. Called from Start; call it earlier when
    // something needs the size before the first frame.
    void Initialise();
    // Sizes and places the camera for its current aspect and raises onChangeOrthographicSize.
    void UpdateCamera();
    void Start() override;
    void Update() override;

    void ShakeCam(engine::Vec3 initialDirection);
    float GetScaleRatio() const;
    float GetAdaptDelta() const;
    float GetOrthographicSize() const;

    engine::Event<float> onChangeOrthographicSize;

private:
    float Aspect() const;

    bool initialised_ = false;
    engine::Vec3 cameraPos_;
    float defaultWidth_ = 0;
    float defaultHeight_ = 0;
    CamState camState_ = CamState::still;
    float timerShake_ = 0;
    engine::Vec3 shakeDirection_;
};

}  // namespace qm
