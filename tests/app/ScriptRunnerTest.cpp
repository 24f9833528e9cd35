#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's runtime (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessTest.h"

namespace qm::app {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using Status = ScriptRunner::Status;

// What the game saw of the input in one frame.
struct Seen {
    bool down = false, up = false, escape = false;
    Vec2 mouse;
    std::vector<Vec2> pointers;
    std::string typed;
};

struct InputRecorder : engine::Component {
    explicit InputRecorder(std::vector<Seen>& out) : out_(out) {}
    void Update() override {
        auto& in = engine::Engine::Current().input();
        Seen s{in.GetMouseButtonDown(0), in.GetMouseButtonUp(0), in.GetKeyDown("escape"), in.mousePosition(), {},
               in.inputString()};
        for (auto& p : in.pointers()) s.pointers.push_back(p.position);
        out_.push_back(s);
    }
    std::vector<Seen>& out_;
};

// A 1080 x 1920 screen with an event system, in which scripts drive buttons on canvases.
struct ScriptRunnerTest : engine::testing::HeadlessTest {
    void SetUp() override {
        HeadlessTest::SetUp();
        auto* es = GameObject::Create("EventSystem");
        es->AddComponent<engine::StandaloneInputModule>();
        es->AddComponent<engine::EventSystem>();
    }

    engine::Canvas* MakeCanvas(int sortingOrder) {
        auto* go = GameObject::Create("Canvas" + std::to_string(sortingOrder));
        go->AddComponent<engine::RectTransform>()->Stretch();
        auto* c = go->AddComponent<engine::Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    // A button whose lower-left corner and size are r (canvas units = pixels, y up), counting clicks.
    engine::Button* MakeButton(engine::Canvas* canvas, const std::string& name, const std::string& label, Rect r,
                               int& clicks) {
        auto* go = GameObject::Create(name, &canvas->gameObject());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({r.x, r.y});
        rt->SetSizeDelta({r.width, r.height});
        go->AddComponent<engine::Image>();
        auto* b = go->AddComponent<engine::Button>();
        b->onClick.Connect([&clicks] { ++clicks; });
        if (!label.empty()) {
            auto* text = GameObject::Create("Label", go);
            text->AddComponent<engine::RectTransform>()->Stretch();
            text->AddComponent<engine::Text>()->SetText(label);
        }
        return b;
    }

    // A popup's dimming panel over the screen's lower `height` share, drawn above what is below.
    GameObject* MakeShield(engine::Canvas* canvas, float height) {
        auto* shield = GameObject::Create("Shield", &canvas->gameObject());
        auto* rect = shield->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, height});
        shield->AddComponent<engine::Image>();
        return shield;
    }

    Status Run(const std::string& script, int maxFrames = 1000) {
        auto parsed = ScriptParser::Parse(script);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        runner = std::make_unique<ScriptRunner>(engine(), parsed.commands);
        for (int i = 0; i < maxFrames; ++i) {
            auto s = runner->BeforeFrame();
            if (s != Status::Running) return s;
            RunFrames(1);
            ++framesRun;
        }
        return Status::Running;
    }

    std::unique_ptr<ScriptRunner> runner;
    int framesRun = 0;
    std::vector<Seen> seen;
};

TEST_F(ScriptRunnerTest, ClickPressesTheTopMostMatchingButton) {
    int low = 0, high = 0, locked = 0, hidden = 0, byName = 0;
    // The front canvas is made first so that only its sorting order puts it on top.
    auto* front = MakeCanvas(5);
    auto* back = MakeCanvas(0);
    MakeButton(back, "PlayLow", "Play", {100, 100, 200, 100}, low);
    MakeButton(front, "PlayHigh", "<b>Play</b>", {500, 500, 200, 100}, high);
    MakeButton(front, "Locked", "Play", {100, 1500, 200, 100}, locked)->SetInteractable(false);
    MakeButton(front, "Hidden", "Play", {600, 1500, 200, 100}, hidden)->gameObject().SetActive(false);
    MakeButton(back, "Settings", "", {100, 800, 200, 100}, byName);
    RunFrames(1);

    EXPECT_EQ(Run("click Play\nclick Settings\n"), Status::Finished);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low + locked + hidden, 0);
    EXPECT_EQ(byName, 1);
    EXPECT_TRUE(log_.Contains("click \"Play\" at 600,1370"));

    // Once the front button goes, the one behind is the top-most.
    front->gameObject().SetActive(false);
    EXPECT_EQ(Run("click Play"), Status::Finished);
    EXPECT_EQ(low, 1);
}

TEST_F(ScriptRunnerTest, ClickPressesOnlyWhatAFingerCouldReach) {
    int covered = 0, clear = 0;
    auto* screen = MakeCanvas(0);
    MakeButton(screen, "Play", "", {100, 100, 200, 100}, covered);
    // A popup's dimming panel over the lower half of the screen.
    auto* shield = MakeShield(MakeCanvas(1), 0.5f);
    RunFrames(1);

    EXPECT_EQ(Run("wait 0.1\nclick Play\ntap 1 1"), Status::Failed);
    EXPECT_NE(runner->error().find("script line 2: button \"Play\" is not pressable: a tap on it "
                                   "reaches Shield"),
              std::string::npos)
        << runner->error();
    RunFrames(5);
    EXPECT_EQ(covered, 0);

    // A panel drawn later within the same canvas covers too.
    shield->SetActive(false);
    auto* card = GameObject::Create("Card", &screen->gameObject());
    card->AddComponent<engine::RectTransform>()->Stretch();
    card->AddComponent<engine::Image>();
    EXPECT_EQ(Run("click Play"), Status::Failed);
    EXPECT_NE(runner->error().find("reaches Card"), std::string::npos) << runner->error();

    // Of two buttons of that label, the one in the clear is pressed, though drawn lower.
    card->SetActive(false);
    shield->SetActive(true);
    MakeButton(MakeCanvas(-1), "PlayBehind", "Play", {100, 1500, 200, 100}, clear);
    EXPECT_EQ(Run("click Play"), Status::Finished);
    EXPECT_EQ(clear, 1);
    EXPECT_EQ(covered, 0);
}

// click-if presses a button that shows only sometimes and goes on without it when it is missing
// or covered, where click would end the run.
TEST_F(ScriptRunnerTest, ClickIfPressesWhatIsShownAndGoesOnWithoutIt) {
    int closes = 0, later = 0;
    auto* screen = MakeCanvas(0);
    auto* close = MakeButton(screen, "Close", "", {100, 100, 200, 100}, closes);
    MakeButton(screen, "Later", "", {500, 500, 200, 100}, later);
    RunFrames(1);

    EXPECT_EQ(Run("click-if Close\nwait 0.1\nclick Later"), Status::Finished);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(later, 1);

    close->gameObject().SetActive(false);
    EXPECT_EQ(Run("click-if Close\nwait 0.1\nclick Later"), Status::Finished);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(later, 2);
    EXPECT_TRUE(log_.Contains("no pressable button \"Close\", going on"));

    // Covered by a panel drawn above it: not pressed, and the run goes on.
    close->gameObject().SetActive(true);
    MakeShield(MakeCanvas(1), 0.2f);
    EXPECT_EQ(Run("click-if Close\nwait 0.1\nclick Later"), Status::Finished);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(later, 3);
}

// wait-for plays frames until its button can be pressed (shown late, or uncovered late), then
// the script goes on at once; one that never comes ends the run after the real-time limit.
TEST_F(ScriptRunnerTest, WaitForHoldsTheScriptUntilItsButtonIsPressable) {
    struct ShowLater : engine::Component {
        GameObject* target = nullptr;
        int frames = 0, after = 0;
        void Update() override {
            if (++frames == after) target->SetActive(!target->activeSelf());
        }
    };
    int closes = 0;
    auto* screen = MakeCanvas(0);
    auto* close = MakeButton(screen, "Close", "", {100, 100, 200, 100}, closes);
    close->gameObject().SetActive(false);
    auto* timer = GameObject::Create("Timer")->AddComponent<ShowLater>();
    timer->target = &close->gameObject();
    timer->after = 40;
    EXPECT_EQ(Run("wait-for Close\nclick Close"), Status::Finished);
    EXPECT_EQ(closes, 1);
    EXPECT_GE(timer->frames, 40);

    // Shown but covered until a shield goes away.
    auto* shield = MakeShield(MakeCanvas(1), 0.2f);
    timer->target = shield;
    timer->after = timer->frames + 25;
    EXPECT_EQ(Run("wait-for Close\nclick Close"), Status::Finished);
    EXPECT_EQ(closes, 2);

    close->gameObject().SetActive(false);
    timer->after = 0;
    auto parsed = ScriptParser::Parse("wait 0.1\nwait-for Close\nclick Close");
    ASSERT_TRUE(parsed.ok());
    ScriptRunner never(engine(), parsed.commands);
    never.SetWaitForLimit(0.05);
    Status status = Status::Running;
    for (int i = 0; i < 100000 && status == Status::Running; ++i) {
        status = never.BeforeFrame();
        RunFrames(1);
    }
    EXPECT_EQ(status, Status::Failed);
    EXPECT_EQ(never.error(), "script line 2: button \"Close\" did not become pressable within 0.05 s");
    EXPECT_EQ(closes, 2);
}

TEST_F(ScriptRunnerTest, CommandsThatCannotBeCarriedOutFailWithTheirLine) {
    struct Case {
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        {"wait 0.1\nclick Nowhere\ntap 1 1", "script line 2: no active, interactable button \"Nowhere\""},
        {"up", "script line 1: up without a pointer down"},
        {"down 1 1\ndown 2 2", "script line 2: down while the pointer is already down"},
        {"down 1 1\nclick X", "script line 2: click while the pointer is down"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        log_.Clear();
        EXPECT_EQ(Run(c.script), Status::Failed);
        EXPECT_NE(runner->error().find(c.error), std::string::npos) << runner->error();
        EXPECT_TRUE(log_.Contains(c.error, engine::LogType::Error));
        EXPECT_EQ(runner->BeforeFrame(), Status::Failed);  // stays failed
    }
}

TEST_F(ScriptRunnerTest, DragMovesEvenlyOverItsFrames) {
    GameObject::Create("rec")->AddComponent<InputRecorder>(seen);
    EXPECT_EQ(Run("drag 100 100 200 400 0.1"), Status::Finished);
    // down, six moves (0.1 s at 60 fps), up
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_TRUE(seen.front().down);
    EXPECT_EQ(seen.front().mouse, (Vec2{100, 1820}));  // bottom-left origin inside the game
    EXPECT_TRUE(seen.back().up);
    EXPECT_EQ(seen.back().mouse, (Vec2{200, 1520}));
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_FALSE(seen[i].down || seen[i].up) << i;
        EXPECT_NEAR(seen[i].mouse.x, 100 + 100 * float(i) / 6, 0.01) << i;
    }
}

TEST_F(ScriptRunnerTest, PinchSpreadsTwoFingersAboutTheCentre) {
    GameObject::Create("rec")->AddComponent<InputRecorder>(seen);
    EXPECT_EQ(Run("pinch 540 960 2 0.05"), Status::Finished);
    ASSERT_EQ(seen.size(), 5u);  // down, three moves, up
    auto spread = [](const Seen& s) { return std::fabs(s.pointers.at(1).x - s.pointers.at(0).x); };
    ASSERT_EQ(seen.front().pointers.size(), 2u);
    EXPECT_FLOAT_EQ(spread(seen.front()), 2 * ScriptRunner::kPinchStartRadius);
    EXPECT_FLOAT_EQ(spread(seen[3]), 4 * ScriptRunner::kPinchStartRadius);
    EXPECT_FLOAT_EQ(seen[3].pointers[0].y, 960);
}

TEST_F(ScriptRunnerTest, KeysTextTimingAndApplicationState) {
    GameObject::Create("rec")->AddComponent<InputRecorder>(seen);
    EXPECT_EQ(Run("key escape\ntext héllo\nwait 0.5\nframes 3\n"), Status::Finished);
    ASSERT_EQ(seen.size(), 2u + 1u + 30u + 3u);
    EXPECT_TRUE(seen[0].escape);
    EXPECT_FALSE(seen[1].escape);
    EXPECT_EQ(seen[2].typed, "héllo");

    EXPECT_EQ(Run("pause\nframes 1"), Status::Finished);
    EXPECT_TRUE(engine().application().isPaused());
    EXPECT_EQ(Run("resume\nquit\nframes 100"), Status::Quit);
    EXPECT_FALSE(engine().application().isPaused());
    EXPECT_EQ(framesRun, 36 + 1);
}

TEST_F(ScriptRunnerTest, DayLongCommandsAreMadeFrameByFrame) {
    GameObject::Create("rec")->AddComponent<InputRecorder>(seen);
    // A drag over a whole day: 5184000 moves, of which the first few are played.
    EXPECT_EQ(Run("drag 0 100 1000 100 86400", 4), Status::Running);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].down);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i].mouse.x, 1000.0 * double(i) / 5184000, 1e-6) << i;
    EXPECT_EQ(Run("frames 5184000\nwait 86400", 3), Status::Running);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(ScriptRunnerTest, ALongWaitHoldsNoFramesAhead) {
    auto parsed = ScriptParser::Parse("wait 86400");
    ASSERT_TRUE(parsed.ok());
    ScriptRunner day(engine(), parsed.commands);
    const size_t before = __sanitizer_get_current_allocated_bytes();
    EXPECT_EQ(day.BeforeFrame(), Status::Running);
    // A day of empty frames queued ahead would take over a hundred megabytes.
    EXPECT_LT(__sanitizer_get_current_allocated_bytes(), before + 64 * 1024);
}
#endif

TEST_F(ScriptRunnerTest, ScreenshotIsWrittenWhereTheScriptSays) {
    auto file = dataDir_.path() / "shots" / "one.png";
    EXPECT_EQ(Run("frames 1\nscreenshot " + file.string()), Status::Finished);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

}  // namespace
}  // namespace qm::app
