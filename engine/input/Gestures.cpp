/*
 * Follows pointers from press to release as fingers, and turns their motion into taps, pinch
 * scales and pan deltas. Each Update drops the fingers released in the previous one, moves the
 * rest, adds new presses, counts taps and only then fires events, so handlers see a finished
 * state. fingers_ and pressTimes_ run in parallel and must be changed together. A Finger pointer
 * stays good until the Update after its release.
 */
#include "engine/input/Gestures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"

namespace engine {

namespace {

constexpr float kWheelStepScale = 1.1f;
// Dragging this many reference pixels up with ctrl held doubles the scale.
constexpr float kCtrlDragPixelsPerDoubling = 200;
// A tap this soon after the previous one, near it, continues the count.
constexpr double kMultiTapInterval = 0.5;

// The list must not be empty, as the sum is divided by its size; callers deal with that case
// first.
Vec2 Center(const std::vector<Finger*>& fingers, bool last) {
    Vec2 sum;
    for (const Finger* f : fingers) sum += last ? f->lastScreenPosition : f->screenPosition;
    return sum / static_cast<float>(fingers.size());
}

// Mean distance of the fingers from their centre: two fingers 100 pixels apart have a spread of
// 50.
float Spread(const std::vector<Finger*>& fingers, bool last) {
    Vec2 c = Center(fingers, last);
    float sum = 0;
    for (const Finger* f : fingers) sum += Vec2::Distance(last ? f->lastScreenPosition : f->screenPosition, c);
    return sum / static_cast<float>(fingers.size());
}

}  // namespace

Gestures::Gestures(Input& input, World& world) : input_(input), world_(world) {}

float Gestures::scalingFactor() const { return kReferenceDpi / input_.device().dpi(); }

bool Gestures::IsOverGui(Vec2 screenPos) const {
    if (!uiHitTest_) return false;
    bool over = false;
    Guarded("UI hit test", [&] { over = uiHitTest_(screenPos); });
    return over;
}

void Gestures::Update() {
    double now = world_.time().realtimeSinceStartupAsDouble();
    // A released finger lives for one more Update so that its up and tap flags can be read. Going
    // backwards keeps the indices still to be visited right after an erase.
    for (size_t i = fingers_.size(); i-- > 0;)
        if (fingers_[i]->up) {
            fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
            pressTimes_.erase(pressTimes_.begin() + static_cast<std::ptrdiff_t>(i));
        }

    for (auto& f : fingers_) {
        f->down = false;
        // Must come before the new position is read below, or ScreenDelta would be zero.
        f->lastScreenPosition = f->screenPosition;
    }
    // Pointers gone without a release (input reset) end their fingers without a tap.
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = *fingers_[i];
        const Pointer* p = input_.FindPointer(f.index);
        f.age = static_cast<float>(now - pressTimes_[i]);
        if (!p) {
            f.set = false;
            f.up = true;
            continue;
        }
        f.screenPosition = p->position;
        if (p->up) {
            f.set = false;
            f.up = true;
            // Movement is measured straight from press to release, so a finger that strays and
            // comes back can still tap. The scaling makes the limit about the same physical
            // distance on screens of different density.
            f.tap = f.age <= tapThreshold_ && f.SwipeScreenDelta().Length() * scalingFactor() <= tapMoveThreshold_;
        }
        f.isOverGui = IsOverGui(f.screenPosition);
    }
    for (const Pointer& p : input_.pointers()) {
        if (!p.down) continue;
        auto f = std::make_unique<Finger>();
        f->index = p.id;
        f->screenPosition = f->lastScreenPosition = f->startScreenPosition = p.position;
        f->set = true;
        f->down = true;
        f->startedOverGui = f->isOverGui = IsOverGui(p.position);
        // Such a press has no measured age or travel, so it counts as a tap outright, and its down
        // and up events both fire in this Update.
        if (p.up) {  // pressed and released within one frame
            f->set = false;
            f->up = true;
            f->tap = true;
        }
        fingers_.push_back(std::move(f));
        pressTimes_.push_back(now);
    }
    for (auto& f : fingers_) {
        if (!f->tap) continue;
        // Each tap is compared with the one just before it: taps at 1.0, 1.4 and 1.8 s on one spot
        // count 1, 2, 3, though the last comes 0.8 s after the first.
        bool continues = lastTapTime_ >= 0 && now - lastTapTime_ <= kMultiTapInterval &&
                         Vec2::Distance(f->screenPosition, lastTapPosition_) * scalingFactor() <= 2 * tapMoveThreshold_;
        f->tapCount = continues ? lastTapCount_ + 1 : 1;
        lastTapCount_ = f->tapCount;
        lastTapTime_ = now;
        lastTapPosition_ = f->screenPosition;
    }

    // Handlers may add handlers or read the fingers, but the list itself stays as it is.
    // Each handler is guarded by its event; this guard covers ones connected through a plain Event&.
    std::vector<Finger*> all = AllFingers();
    auto fire = [](GuardedEvent<Finger&>& event, Finger& f) { Guarded("finger event", [&] { event.Invoke(f); }); };
    // Events go out by kind, not by finger: all downs, then updates, ups and taps. A finger
    // pressed and released within one frame gets all four.
    for (Finger* f : all)
        if (f->down) fire(onFingerDown, *f);
    for (Finger* f : all) fire(onFingerUpdate, *f);
    for (Finger* f : all)
        if (f->up) fire(onFingerUp, *f);
    for (Finger* f : all)
        if (f->tap) fire(onFingerTap, *f);
}

std::vector<Finger*> Gestures::AllFingers() const {
    std::vector<Finger*> out;
    for (auto& f : fingers_) out.push_back(f.get());
    return out;
}

std::vector<Finger*> Gestures::GetFingers(bool ignoreStartedOverGui) const {
    std::vector<Finger*> out;
    // A finger released in this frame is no longer set, so it is left out here while AllFingers
    // still has it.
    for (auto& f : fingers_)
        if (f->set && !(ignoreStartedOverGui && f->startedOverGui)) out.push_back(f.get());
    return out;
}

bool Gestures::CtrlPinching(const std::vector<Finger*>& fingers) const {
    return fingers.size() == 1 && input_.ctrlHeld();
}

float Gestures::GetPinchScale(const std::vector<Finger*>& fingers) const {
    float scale = 1;
    if (fingers.size() >= 2) {
        float last = Spread(fingers, true);
        float now = Spread(fingers, false);
        // Fingers moving from 100 to 150 pixels apart give spreads of 50 and 75, so a scale of
        // 1.5. Fingers on one point have no spread and leave the scale at 1.
        if (last > 0 && now > 0) scale = now / last;
    } else if (CtrlPinching(fingers)) {
        float dy = fingers.front()->ScreenDelta().y * scalingFactor();
        // Dragging 200 reference pixels up gives 2, and 200 down gives 0.5, so going back the same
        // way restores the size.
        scale = std::pow(2.f, dy / kCtrlDragPixelsPerDoubling);
    }
    // The wheel multiplies whatever the fingers gave and works with no fingers at all: two steps
    // give 1.1 * 1.1 = 1.21.
    if (float steps = input_.wheelDelta(); steps != 0 && !IsOverGui(input_.mousePosition()))
        scale *= std::pow(kWheelStepScale, steps);
    return scale;
}

Vec2 Gestures::GetScreenCenter(const std::vector<Finger*>& fingers) const {
    if (fingers.empty()) return input_.mousePosition();
    // While ctrl-dragging, the centre stays at the press point, so the zoom has a fixed anchor
    // although the finger moves.
    if (CtrlPinching(fingers)) return fingers.front()->startScreenPosition;
    return Center(fingers, false);
}

Vec2 Gestures::GetLastScreenCenter(const std::vector<Finger*>& fingers) const {
    if (fingers.empty()) return input_.mousePosition();
    if (CtrlPinching(fingers)) return fingers.front()->startScreenPosition;
    return Center(fingers, true);
}

Vec2 Gestures::GetScreenDelta(const std::vector<Finger*>& fingers) const {
    if (fingers.empty() || CtrlPinching(fingers)) return {};
    // Both centres use the same fingers, and a new finger starts with equal points, so putting one
    // down does not make the view jump.
    return Center(fingers, false) - Center(fingers, true);
}

}  // namespace engine
