#include "app/ScriptRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/ButtonLocator.h"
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
    return {Pointer(type, {center.x - radius, center.y}, kPinchFingers[0]),
            Pointer(type, {center.x + radius, center.y}, kPinchFingers[1])};
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, std::vector<ScriptCommand> commands, double frameStep)
    : engine_(engine), commands_(std::move(commands)), frameStep_(frameStep > 0 ? frameStep : 1.0 / 60.0) {}

ScriptRunner::Status ScriptRunner::BeforeFrame() {
    if (!error_.empty()) return Status::Failed;
    while (frames_.empty()) {
        if (quit_) return Status::Quit;
        if (next_ >= commands_.size()) return Status::Finished;
        if (!Execute(commands_[next_++])) return Status::Failed;
    }
    for (auto& e : frames_.front()) engine_.input().Feed(e);
    frames_.pop_front();
    return Status::Running;
}

bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
    error_ = fmt::format("script line {}: {}", c.line, what);
    engine::Log::Error(error_);
    return false;
}

int ScriptRunner::FramesFor(double seconds) const {
    return static_cast<int>(std::llround(std::max(0.0, seconds) / frameStep_));
}

void ScriptRunner::QueueEmptyFrames(int count) {
    for (int i = 0; i < count; ++i) frames_.emplace_back();
}

void ScriptRunner::QueueTap(Vec2 at) {
    frames_.push_back({Pointer(InputEvent::Type::PointerDown, at)});
    frames_.push_back({Pointer(InputEvent::Type::PointerUp, at)});
    pointer_ = at;
    pointerDown_ = false;
}

bool ScriptRunner::Execute(const ScriptCommand& c) {
    const auto& n = c.numbers;
    auto at = [&n](size_t i) { return Vec2{static_cast<float>(n[i]), static_cast<float>(n[i + 1])}; };
    switch (c.kind) {
        case Kind::Wait: QueueEmptyFrames(FramesFor(n[0])); return true;
        case Kind::Frames: QueueEmptyFrames(static_cast<int>(n[0])); return true;
        case Kind::Tap: QueueTap(at(0)); return true;
        case Kind::Down:
            if (pointerDown_) return Fail(c, "down while the pointer is already down (use up first)");
            pointer_ = at(0);
            pointerDown_ = true;
            frames_.push_back({Pointer(InputEvent::Type::PointerDown, pointer_)});
            return true;
        case Kind::Move:
            pointer_ = at(0);
            frames_.push_back({Pointer(InputEvent::Type::PointerMove, pointer_)});
            return true;
        case Kind::Up:
            if (!pointerDown_) return Fail(c, "up without a pointer down");
            pointerDown_ = false;
            frames_.push_back({Pointer(InputEvent::Type::PointerUp, pointer_)});
            return true;
        case Kind::Drag: {
            if (pointerDown_) return Fail(c, "drag while the pointer is down (use up first)");
            Vec2 from = at(0), to = at(2);
            int steps = std::max(1, FramesFor(n[4]));
            frames_.push_back({Pointer(InputEvent::Type::PointerDown, from)});
            for (int i = 1; i <= steps; ++i)
                frames_.push_back({Pointer(InputEvent::Type::PointerMove, Lerp(from, to, float(i) / float(steps)))});
            frames_.push_back({Pointer(InputEvent::Type::PointerUp, to)});
            pointer_ = to;
            return true;
        }
        case Kind::Pinch: {
            Vec2 center = at(0);
            float factor = static_cast<float>(n[2]);
            int steps = std::max(1, FramesFor(n[3]));
            float r0 = kPinchStartRadius;
            frames_.push_back(PinchFingers(InputEvent::Type::PointerDown, center, r0));
            for (int i = 1; i <= steps; ++i) {
                float r = r0 * (1 + (factor - 1) * float(i) / float(steps));
                frames_.push_back(PinchFingers(InputEvent::Type::PointerMove, center, r));
            }
            frames_.push_back(PinchFingers(InputEvent::Type::PointerUp, center, r0 * factor));
            return true;
        }
        case Kind::Wheel: {
            InputEvent e = Pointer(InputEvent::Type::Wheel, at(0));
            e.wheelSteps = static_cast<float>(n[2]);
            frames_.push_back({e});
            return true;
        }
        case Kind::Key:
            frames_.push_back({KeyEvent(InputEvent::Type::KeyDown, c.argument)});
            frames_.push_back({KeyEvent(InputEvent::Type::KeyUp, c.argument)});
            return true;
        case Kind::Text: {
            InputEvent e;
            e.type = InputEvent::Type::Text;
            e.text = c.argument;
            frames_.push_back({e});
            return true;
        }
        case Kind::Click: {
            if (pointerDown_) return Fail(c, "click while the pointer is down (use up first)");
            auto center = ButtonLocator::FindCenter(c.argument);
            if (!center) return Fail(c, fmt::format("no active, interactable button \"{}\"", c.argument));
            engine::Log::Info("script: click \"{}\" at {:.0f},{:.0f}", c.argument, center->x, center->y);
            QueueTap(*center);
            return true;
        }
        case Kind::Screenshot: {
            std::error_code ec;
            auto folder = std::filesystem::path(c.argument).parent_path();
            if (!folder.empty()) std::filesystem::create_directories(folder, ec);
            if (!engine_.renderer().SaveScreenshot(c.argument))
                return Fail(c, fmt::format("screenshot \"{}\" could not be written", c.argument));
            engine::Log::Info("script: screenshot {}", c.argument);
            return true;
        }
        case Kind::Pause: engine_.application().Pause(true); return true;
        case Kind::Resume: engine_.application().Pause(false); return true;
        case Kind::Quit: quit_ = true; return true;
    }
    return Fail(c, "unknown command");
}

}  // namespace qm::app
