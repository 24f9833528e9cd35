/*
 * Plays commands into the engine as input events. Each BeforeFrame call carries out commands until
 * one has frames to play, then feeds the events of a single frame. Execute describes such a
 * command as a frame count and a function from frame index to events, which Play stores in
 * playing_. Commands that must look again later play some frames and step next_ back, so Execute
 * meets them once more. The pointer fields carry the mouse's state from command to command, and an
 * error, once set, ends the run.
 */
#include "app/ScriptRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/ButtonLocator.h"
#include "app/HiddenObjectLocator.h"
#include "endless/EndlessPickerLocator.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"

namespace qm::app {

namespace {

using engine::InputEvent;
using engine::Vec2;
using Kind = ScriptCommand::Kind;

constexpr int kMouse = 0;
// Ids of their own keep the two fingers apart from each other and from the mouse pointer.
constexpr int kPinchFingers[2] = {1, 2};

InputEvent Pointer(InputEvent::Type type, Vec2 at, int id = kMouse) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.pointerId = id;
    return e;
}

InputEvent KeyEvent(InputEvent::Type type, const std::string& key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Both pinch fingers, mirrored about the centre on the horizontal axis.
std::vector<InputEvent> PinchFingers(InputEvent::Type type, Vec2 center, float radius) {
    // With centre (400,300) and radius 100 the fingers are at (300,300) and (500,300).
    return {Pointer(type, {center.x - radius, center.y}, kPinchFingers[0]),
            Pointer(type, {center.x + radius, center.y}, kPinchFingers[1])};
}

}  // namespace

// A step of zero or less becomes 1/60, so FramesFor can divide by it.
ScriptRunner::ScriptRunner(engine::Engine& engine, std::vector<ScriptCommand> commands, double frameStep)
    : engine_(engine), commands_(std::move(commands)), frameStep_(frameStep > 0 ? frameStep : 1.0 / 60.0) {}

ScriptRunner::Status ScriptRunner::BeforeFrame() {
    // A failure is final: later calls return here and feed nothing more.
    if (!error_.empty()) return Status::Failed;
    // A loop, because a screenshot, a pause or a wait of 0 leaves no frames to play and must not
    // use one up.
    while (playing_.next >= playing_.count) {
        // Tested before the end of the list, so a script whose last command is quit reports Quit
        // and not Finished.
        if (quit_) return Status::Quit;
        if (next_ >= commands_.size()) return Status::Finished;
        // next_ moves on before Execute runs; a command that wants another turn undoes this with
        // --next_.
        if (!Execute(commands_[next_++])) return Status::Failed;
    }
    const int64_t index = playing_.next++;
    if (playing_.frameAt)
        for (auto& e : playing_.frameAt(index)) engine_.input().Feed(e);
    return Status::Running;
}

// Returns false so that Execute can end with "return Fail(...)"; the stored text is what makes
// BeforeFrame report Failed from then on.
bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
    error_ = fmt::format("script line {}: {}", c.line, what);
    engine::Log::Error(error_);
    return false;
}

int64_t ScriptRunner::FramesFor(double seconds) const {
    // Rounds to the nearest frame: at 1/60, 0.3 s gives 18, and anything under half a frame gives
    // 0.
    return std::llround(std::max(0.0, seconds) / frameStep_);
}

void ScriptRunner::Play(int64_t count, std::function<Frame(int64_t)> frameAt) {
    // Replaces whatever was playing, so it may be called only once the earlier frames have run
    // out, as BeforeFrame ensures before it calls Execute.
    playing_ = {count, 0, std::move(frameAt)};
}

void ScriptRunner::PlayTap(Vec2 at) {
    // Press and release go into separate frames, so the engine gets a frame between the two
    // events.
    Play(2, [at](int64_t i) -> Frame {
        return {Pointer(i == 0 ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, at)};
    });
    // Set ahead of the release, which no command can notice: the next one runs only after both
    // frames have played.
    pointer_ = at;
    pointerDown_ = false;
}

// True means the command is done, has queued frames or will run again. The functions given to Play
// run in later frames, after this call has returned, so they must capture by value; only helpers
// used within the call may hold references.
bool ScriptRunner::Execute(const ScriptCommand& c) {
    const auto& n = c.numbers;
    auto at = [&n](size_t i) { return Vec2{static_cast<float>(n[i]), static_cast<float>(n[i + 1])}; };
    auto one = [this](InputEvent e) { Play(1, [e](int64_t) -> Frame { return {e}; }); };
    switch (c.kind) {
        case Kind::Wait: Play(FramesFor(n[0])); return true;
        case Kind::Frames: Play(static_cast<int64_t>(n[0])); return true;
        case Kind::Tap: PlayTap(at(0)); return true;
        case Kind::Down:
            if (pointerDown_) return Fail(c, "down while the pointer is already down (use up first)");
            pointer_ = at(0);
            pointerDown_ = true;
            one(Pointer(InputEvent::Type::PointerDown, pointer_));
            return true;
        case Kind::Move:
            // Allowed with the pointer up or down. The place is remembered because up has no
            // coordinates and releases at pointer_.
            pointer_ = at(0);
            one(Pointer(InputEvent::Type::PointerMove, pointer_));
            return true;
        case Kind::Up:
            if (!pointerDown_) return Fail(c, "up without a pointer down");
            pointerDown_ = false;
            one(Pointer(InputEvent::Type::PointerUp, pointer_));
            return true;
        case Kind::Drag: {
            if (pointerDown_) return Fail(c, "drag while the pointer is down (use up first)");
            const Vec2 from = at(0), to = at(2);
            // At least one move is made even if the time rounds to 0 frames, which also keeps the
            // division by steps defined. With 0.5 s at 1/60, steps is 30 and 32 frames play: 0
            // presses, 1 to 30 move, 31 releases; frame 15 is halfway and frame 30 is at the end
            // point.
            const int64_t steps = std::max<int64_t>(1, FramesFor(n[4]));
            // down, the moves, up
            Play(steps + 2, [from, to, steps](int64_t i) -> Frame {
                if (i == 0) return {Pointer(InputEvent::Type::PointerDown, from)};
                if (i > steps) return {Pointer(InputEvent::Type::PointerUp, to)};
                return {Pointer(InputEvent::Type::PointerMove, Lerp(from, to, float(double(i) / double(steps))))};
            });
            pointer_ = to;
            return true;
        }
        case Kind::Pinch: {
            const Vec2 center = at(0);
            const float factor = static_cast<float>(n[2]);
            const int64_t steps = std::max<int64_t>(1, FramesFor(n[3]));
            const float r0 = kPinchStartRadius;
            Play(steps + 2, [center, factor, steps, r0](int64_t i) -> Frame {
                if (i == 0) return PinchFingers(InputEvent::Type::PointerDown, center, r0);
                if (i > steps) return PinchFingers(InputEvent::Type::PointerUp, center, r0 * factor);
                // The radius changes evenly: with factor 2 it goes from 100 through 150 at half
                // time to 200, where the fingers lift.
                const float r = r0 * (1 + (factor - 1) * float(double(i) / double(steps)));
                return PinchFingers(InputEvent::Type::PointerMove, center, r);
            });
            return true;
        }
        case Kind::Wheel: {
            InputEvent e = Pointer(InputEvent::Type::Wheel, at(0));
            e.wheelSteps = static_cast<float>(n[2]);
            one(e);
            return true;
        }
        case Kind::Key: {
            const std::string key = c.argument;
            Play(2, [key](int64_t i) -> Frame {
                return {KeyEvent(i == 0 ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, key)};
            });
            return true;
        }
        case Kind::Text: {
            InputEvent e;
            e.type = InputEvent::Type::Text;
            e.text = c.argument;
            one(e);
            return true;
        }
        case Kind::Click:
        case Kind::ClickIfShown: {
            // Comes before the lookup, so click-if fails here as well, button or not.
            if (pointerDown_) return Fail(c, "click while the pointer is down (use up first)");
            // Looked up when the command is due, not when the script is parsed. Click-if passes
            // over both missing and covered buttons, while click fails on each with its own
            // message.
            const ButtonLocator::Result found = ButtonLocator::Find(c.argument);
            // For what shows only sometimes, such as an ad between stages.
            if (c.kind == Kind::ClickIfShown && found.kind != ButtonLocator::Result::Kind::Pressable) {
                engine::Log::Info("script: no pressable button \"{}\", going on", c.argument);
                return true;
            }
            if (found.kind == ButtonLocator::Result::Kind::Missing)
                return Fail(c, fmt::format("no active, interactable button \"{}\"", c.argument));
            // A tap a shield or a popup would absorb must not pass for a press.
            if (found.kind == ButtonLocator::Result::Kind::Covered)
                return Fail(c, fmt::format("button \"{}\" is not pressable: a tap on it reaches {}",
                                           c.argument, found.coveredBy));
            engine::Log::Info("script: click \"{}\" at {:.0f},{:.0f}", c.argument, found.center.x,
                              found.center.y);
            PlayTap(found.center);
            return true;
        }
        case Kind::WaitFor: {
            const ButtonLocator::Result found = ButtonLocator::Find(c.argument);
            const auto now = std::chrono::steady_clock::now();
            if (found.kind == ButtonLocator::Result::Kind::Pressable) {
                // Cleared on success and on timeout alike, so the next wait-for gets its full
                // limit.
                waitForSince_.reset();
                return true;
            }
            // Only the first miss starts the clock; the repeats in later frames measure from it.
            // The time is checked after the lookup, so a button found on a late try still counts.
            if (!waitForSince_) waitForSince_ = now;
            if (now - *waitForSince_ > std::chrono::duration<double>(waitForLimit_)) {
                waitForSince_.reset();
                return Fail(c, fmt::format("button \"{}\" did not become pressable within {:g} s", c.argument,
                                           waitForLimit_));
            }
            Play(1);  // a frame, then this command again
            --next_;
            return true;
        }
        // May take many turns: wait until the screen is ready, then tap the object if it is
        // visible, else drag or zoom and look again. The tapObject fields carry the progress from
        // turn to turn, since each turn is a fresh call.
        case Kind::TapObject: {
            if (pointerDown_) return Fail(c, "tap-object while the pointer is down (use up first)");
            const HiddenObjectLocator::Result found = HiddenObjectLocator::Find(c.argument);
            using Where = HiddenObjectLocator::Result::Kind;
            if (found.kind == Where::NotReady) {
                // Counts frames, not real time as wait-for does: 10 s at 1/60 allows 600 waits,
                // and the next one fails.
                if (++tapObjectWaits_ > FramesFor(kTapObjectWaitSeconds))
                    return Fail(c, fmt::format("no unfound hidden object \"{}\" on screen ({})", c.argument, found.why));
                Play(1);
                --next_;
                return true;
            }
            tapObjectWaits_ = 0;
            if (found.kind == Where::Missing)
                return Fail(c, fmt::format("no unfound hidden object \"{}\" on screen ({})", c.argument, found.why));
            if (found.kind == Where::Visible) {
                engine::Log::Info("script: tap-object \"{}\" at {:.0f},{:.0f}", c.argument, found.at.x, found.at.y);
                // Reset on success so that the next tap-object starts with its full number of
                // drags.
                tapObjectDrags_ = 0;
                tapObjectLastAt_ = {-1, -1};
                PlayTap(found.at);
                return true;
            }
            // Zooms count as well as drags, so the two together may happen 8 times before this
            // fails.
            if (++tapObjectDrags_ > kMaxTapObjectDrags)
                return Fail(c, fmt::format("hidden object \"{}\" could not be dragged into view", c.argument));
            // The first turn has no earlier position to compare with. After that, a move of less
            // than 2 pixels, say from (300,40) to (301,40), means the last attempt had no effect.
            const bool stuck = tapObjectDrags_ > 1 && std::hypot(found.at.x - tapObjectLastAt_.x,
                                                                 found.at.y - tapObjectLastAt_.y) < 2;
            tapObjectLastAt_ = found.at;
            if (stuck) {
                // The picture's edge holds the camera with the object under the interface: zoom
                // in, as a player would, so that the interface covers less of the picture.
                InputEvent wheel = Pointer(InputEvent::Type::Wheel, Lerp(found.dragFrom, found.dragTo, 0.5f));
                wheel.wheelSteps = kTapObjectZoomSteps;
                // The wheel turns in frame 0; the empty frames after it, 36 at 1/60, let the view
                // settle before the next look.
                Play(1 + FramesFor(kTapObjectSettleSeconds), [wheel](int64_t i) -> Frame {
                    if (i == 0) return {wheel};
                    return {};
                });
                --next_;
                return true;
            }
            // A real drag, then a pause for the camera to come to rest; then this command again.
            const Vec2 from = found.dragFrom, to = found.dragTo;
            const int64_t steps = std::max<int64_t>(1, FramesFor(kTapObjectDragSeconds));
            const int64_t settle = FramesFor(kTapObjectSettleSeconds);
            // At 1/60 steps is 18 and settle 36, so 56 frames play: 0 presses, 1 to 18 move, 19
            // releases and 20 to 55 are empty.
            Play(steps + 2 + settle, [from, to, steps](int64_t i) -> Frame {
                if (i == 0) return {Pointer(InputEvent::Type::PointerDown, from)};
                if (i == steps + 1) return {Pointer(InputEvent::Type::PointerUp, to)};
                if (i > steps + 1) return {};
                return {Pointer(InputEvent::Type::PointerMove, Lerp(from, to, float(double(i) / double(steps))))};
            });
            pointer_ = to;
            --next_;
            return true;
        }
        case Kind::Screenshot: {
            std::error_code ec;
            auto folder = std::filesystem::path(c.argument).parent_path();
            // The error code keeps a folder problem from throwing; it is not read, as the result
            // of SaveScreenshot decides.
            if (!folder.empty()) std::filesystem::create_directories(folder, ec);
            if (!engine_.renderer().SaveScreenshot(c.argument))
                return Fail(c, fmt::format("screenshot \"{}\" could not be written", c.argument));
            engine::Log::Info("script: screenshot {}", c.argument);
            return true;
        }
        case Kind::Pause: engine_.application().Pause(true); return true;
        case Kind::Resume: engine_.application().Pause(false); return true;
        // Queues no frames, so the loop in BeforeFrame sees the flag on its next pass and returns
        // Quit in the same call.
        case Kind::Quit: quit_ = true; return true;
        case Kind::TapWanted:
        case Kind::TapUnwanted: {
            if (pointerDown_) return Fail(c, "tap while the pointer is down (use up first)");
            // Without a number the first one is meant. The parser lets through only whole numbers
            // from 1 to 3, so the cast loses nothing.
            const int k = n.empty() ? 1 : static_cast<int>(n[0]);
            const auto found = c.kind == Kind::TapWanted ? EndlessPickerLocator::FindWanted(k)
                                                         : EndlessPickerLocator::FindUnwanted();
            if (!found.found) return Fail(c, found.error);
            engine::Log::Info("script: {} \"{}\" at {:.0f},{:.0f}", c.kind == Kind::TapWanted ? "tap-wanted" : "tap-unwanted",
                              found.sprite, found.center.x, found.center.y);
            PlayTap(found.center);
            return true;
        }
    }
    // Reached only when kind holds a value that no case above handles.
    return Fail(c, "unknown command");
}

}  // namespace qm::app
