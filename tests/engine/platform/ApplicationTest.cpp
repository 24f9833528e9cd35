/*
 * Checks the Application calls for pausing, quitting, opening links, vibration, the clipboard and
 * the frame rate. Pause and quit are observed through Listener components that write what they
 * receive into the fixture's journal, so the tests can tell a repeated call from a repeated
 * broadcast. The remaining calls are observed through the log and the getters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

struct Listener : Component {
    explicit Listener(std::vector<std::string>& journal) : journal_(journal) {}
    void OnApplicationPause(bool paused) override { journal_.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { journal_.push_back("quit"); }
    // Refers to the fixture's vector instead of owning one, so several listeners share one
    // journal, which has to outlive their callbacks.
    std::vector<std::string>& journal_;
};

struct ApplicationTest : testing::HeadlessTest {
    std::vector<std::string> journal;
    Application& app() { return engine().application(); }
};

TEST_F(ApplicationTest, PauseBroadcastsOnlyChangesToEnabledComponents) {
    GameObject::Create("on")->AddComponent<Listener>(journal);
    auto* off = GameObject::Create("off");
    off->AddComponent<Listener>(journal);
    // Deactivated before the first pause, so anything it received would show up as an extra
    // journal entry.
    off->SetActive(false);

    app().Pause(true);
    app().Pause(true);
    EXPECT_TRUE(app().isPaused());
    app().Pause(false);
    app().Pause(false);
    EXPECT_FALSE(app().isPaused());
    // Four calls make two entries, since a call that repeats the current state broadcasts nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(ApplicationTest, QuitIsRequestedAndBroadcastOnce) {
    GameObject::Create("a")->AddComponent<Listener>(journal);
    EXPECT_TRUE(app().isPlaying());
    app().Quit();
    app().Quit();
    EXPECT_TRUE(app().quitRequested());
    // isPlaying turns false as soon as quit is requested, without a frame in between.
    EXPECT_FALSE(app().isPlaying());
    EXPECT_EQ(journal, (std::vector<std::string>{"quit"}));
}

// The scheme is matched without regard to case and something must follow it. A space or line break
// anywhere rejects the whole link, and so does any scheme other than the web and mail ones.
TEST_F(ApplicationTest, OpenUrlTakesOnlyPlainWebAndMailLinks) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/help?a=1&b=2", true},
        {"HTTP://example.com", true},
        {"mailto:support@example.com", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"https://example.com/ --new-window", false},
        {"https://example.com/\nrm", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(app().OpenURL(url), ok) << url;
    EXPECT_EQ(app().openedURLs().size(), 3u);
    EXPECT_TRUE(log_.Contains("OpenURL https://example.com/help?a=1&b=2", LogType::Info));
    // Ten links go in: three are opened and recorded, and each of the seven refused ones logs one
    // error.
    EXPECT_EQ(log_.Messages(LogType::Error).size(), 7u);
}

TEST_F(ApplicationTest, VibrateClipboardVersionAndFrameRate) {
    app().Vibrate(40);
    EXPECT_TRUE(log_.Contains("Vibrate 40 ms", LogType::Info));
    app().Vibrate(-1);
    EXPECT_TRUE(log_.Contains("negative duration", LogType::Error));

    app().SetClipboard("copied text");
    EXPECT_EQ(app().clipboard(), "copied text");

    EXPECT_FALSE(app().version().empty());
    EXPECT_FALSE(app().platform().empty());
    app().SetTargetFrameRate(30);
    EXPECT_EQ(app().targetFrameRate(), 30);
    // The Application passes the rate on to the engine's time object, so both report the same
    // value.
    EXPECT_EQ(engine().time().targetFrameRate(), 30);
    app().SetTargetFrameRate(0);
    // A rate of 0 is stored as -1.
    EXPECT_EQ(app().targetFrameRate(), -1);
}

}  // namespace
}  // namespace engine
