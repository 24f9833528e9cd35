#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/LiveInstance.h"
#include "engine/core/Math.h"
#include "engine/input/Finger.h"
#include "engine/input/GuardedEvent.h"

namespace engine {
class Input;
class World;

// Fingers made from Input's pointers (the mouse is one finger) and the per-frame finger events.
// Each frame, after the fingers move: every onFingerDown, then onFingerUpdate for every finger
// from its press to its release, then onFingerUp, then onFingerTap. Handlers run guarded.
class Gestures {
public:
    Gestures(Input& input, World& world);
    // The newest live gestures, or null: how modules above reach them without the engine.
    static Gestures* Current() { return LiveInstance<Gestures>::Newest(); }

    void Update();

    GuardedEvent<Finger&> onFingerDown{"onFingerDown"};
    GuardedEvent<Finger&> onFingerUpdate{"onFingerUpdate"};
    GuardedEvent<Finger&> onFingerUp{"onFingerUp"};
    GuardedEvent<Finger&> onFingerTap{"onFingerTap"};

    // Fingers touching now, in the order they were pressed.
    std::vector<Finger*> GetFingers(bool ignoreStartedOverGui = false) const;
    // Every tracked finger, including those released this frame.
    std::vector<Finger*> AllFingers() const;

    // Ratio of the fingers' spread now to last frame (1 = no pinch). Without two fingers, a
    // lone finger dragged with ctrl held scales by its vertical movement, and each wheel step
    // scales by 1.1 (1/1.1 back) unless the mouse is over the UI.
    float GetPinchScale(const std::vector<Finger*>& fingers) const;
    // Centre of the fingers; the mouse when there are none.
    Vec2 GetScreenCenter(const std::vector<Finger*>& fingers) const;
    Vec2 GetLastScreenCenter(const std::vector<Finger*>& fingers) const;
    // Mean movement of the fingers this frame (zero while ctrl+drag pinches).
    Vec2 GetScreenDelta(const std::vector<Finger*>& fingers) const;

    // The UI installs this so that fingers know whether they are over it.
    void SetUiHitTest(std::function<bool(Vec2 screenPos)> hitTest) { uiHitTest_ = std::move(hitTest); }
    bool IsOverGui(Vec2 screenPos) const;

    // Longest press (real seconds) that still counts as a tap.
    float tapThreshold() const { return tapThreshold_; }
    void SetTapThreshold(float seconds) { tapThreshold_ = seconds; }
    // Most movement of a tap, in pixels of a referenceDpi screen.
    float tapMoveThreshold() const { return tapMoveThreshold_; }
    void SetTapMoveThreshold(float pixels) { tapMoveThreshold_ = pixels; }
    static constexpr float kReferenceDpi = 200;
    // Screen pixels to reference pixels, so thresholds feel the same on every density.
    float scalingFactor() const;

private:
    bool CtrlPinching(const std::vector<Finger*>& fingers) const;

    Input& input_;
    World& world_;
    std::vector<std::unique_ptr<Finger>> fingers_;
    std::vector<double> pressTimes_;  // parallel to fingers_
    std::function<bool(Vec2)> uiHitTest_;
    float tapThreshold_ = 0.25f;
    float tapMoveThreshold_ = 20;
    double lastTapTime_ = -1;
    Vec2 lastTapPosition_;
    int lastTapCount_ = 0;
    LiveInstance<Gestures> live_{this};
};
}  // namespace engine
