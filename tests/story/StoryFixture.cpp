/*
 * Starts the story screens in a headless engine and drives them as a player would. SetUp clears
 * static state, writes a test database and skin, registers templates and scenes, and waits until
 * Firebase readiness has settled. The helpers then run frames until a screen is shown, tap buttons
 * by their place on the screen, and read analytics events back from the log file. Managers are
 * reset on the way in and on the way out, so a test can also restart everything midway.
 */
#include "tests/story/StoryFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/AdsManager.h"
#include "ads/FirebaseRemoteConfigHelper.h"
#include "analytics/FirebaseManager.h"
#include "analytics/MainThreadDispatcher.h"
#include "analytics/ToastMessage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Controller.h"
#include "framework/FrameworkTemplates.h"
#include "framework/LoadingAnywhere.h"
#include "framework/Manager.h"
#include "framework/ManagerObject.h"
#include "menus/PopupScenes.h"
#include "sdk/JsonLinesLog.h"
#include "sdk/Services.h"
#include "services/AudioManager.h"
#include "services/ThemeManager.h"
#include "story/StoryScenes.h"

namespace qm::testing {

namespace {

// Notes the stage it was opened with.
class GameFindStandIn : public Controller {
public:
    explicit GameFindStandIn(std::optional<GameFindSceneData>& seen) : seen_(seen) {}
    std::string SceneName() const override { return "GameFind"; }
    void OnActive(const std::any& data) override {
        // The pointer form of any_cast gives null for empty or foreign data instead of throwing,
        // and seen_ then keeps its old value.
        if (const auto* stage = std::any_cast<GameFindSceneData>(&data)) seen_ = *stage;
    }

private:
    // Refers to the fixture's own field, so the result can still be read after the controller has
    // gone.
    std::optional<GameFindSceneData>& seen_;
};

// Runs single frames until pred holds or five seconds of real time have passed. The short sleep
// gives other threads time to finish, which running frames alone would not.
template <typename Pred>
bool WaitReal(engine::testing::HeadlessTest& test, Pred pred, void (engine::testing::HeadlessTest::*run)(int)) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pred() && std::chrono::steady_clock::now() < deadline) {
        (test.*run)(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition met by the very last frame still counts.
    return pred();
}

// Runs after the base set-up and before the base teardown, so the managers are cleared before the
// base fixture is taken down.
void ResetScreens() {
    Manager::ResetForTests();
    AdsManager::ResetForTests();
    ThemeManager::ResetForTests();
    AudioManager::ResetForTests();
    LoadingAnywhere::ResetForTests();
    FirebaseRemoteConfigHelper::ResetForTests();
}

}  // namespace

void StoryTest::SetUp() {
    sdk::Services::ResetForTests();
    MainThreadDispatcher::ResetForTests();
    DataTest::SetUp();
    ResetScreens();
    WriteDatabase(AssetPath("database.db"), 7, DefaultStages());
    WriteAtlas("UI/Skin", {"card_frame_locked", "card_frame_unlocked", "card_frame_completed", "icon_lock",
                           "badge_completed", "button_round", "button_secondary", "panel_header"});
    RegisterFrameworkTemplates(engine());
    RegisterPopupScenes(engine());
    RegisterStoryScenes(engine());
    ToastMessage::RegisterTemplate(engine().templates());
    // Optional, so a test can also run without this scene. The controller writes the stage it
    // receives into gameFindData_, where the test can read it.
    if (withGameFind_) engine().scenes().RegisterBuilder("GameFind", [this](engine::Scene&) {
        auto* root = engine::GameObject::Create("GameFind");
        auto* controller = root->AddComponent<GameFindStandIn>(gameFindData_);
        auto* canvas = engine::GameObject::Create("Canvas", root);
        canvas->AddComponent<engine::RectTransform>();
        controller->SetCanvas(canvas->AddComponent<engine::Canvas>());
    });
    engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    ASSERT_TRUE(WaitReal(*this, [] { return FirebaseManager::readinessSettled(); }, &StoryTest::RunFrames));
}

void StoryTest::TearDown() {
    ResetScreens();
    DataTest::TearDown();
    sdk::Services::ResetForTests();
    MainThreadDispatcher::ResetForTests();
}

// Imitates a fresh installation within one test. The two files would outlive the teardown and be
// read by the next start, so they are removed in between. The log is cleared before SetUp, which
// keeps the new start's messages.
void StoryTest::Restart() {
    TearDown();
    std::filesystem::remove(DataPath("prefs.json"));
    std::filesystem::remove(DataPath("remote_config.json"));
    gameFindData_.reset();
    log_.Clear();
    SetUp();
}

void StoryTest::StoreProgress(const std::string& userDataText) {
    engine().prefs().SetString("USER_DATA", userDataText);
    // Saved to disk at once, so the text is also there for a later launch that reads the file.
    ASSERT_TRUE(engine().prefs().Save());
}

void StoryTest::WriteSilentWav(const std::string& path) {
    const std::filesystem::path file = AssetPath(path);
    std::filesystem::create_directories(file.parent_path());
    // One second of 16-bit mono sound: 8000 samples of 2 bytes each give 16000 bytes.
    const uint32_t rate = 8000, bytes = rate * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus 16000
    // gives 16036.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // In order: format block size, PCM, one channel, sample rate, bytes per second (16000), bytes
    // per sample frame and bits per sample. The comma operator keeps the writes in this order.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
}

void StoryTest::StartRemoteConfig(const nlohmann::json& values) {
    // The file is complete and closed at the end of this statement, before the helper that needs
    // it is created.
    std::ofstream(DataPath("remote_config.json"))
        << nlohmann::json{{"source", "test"}, {"fetched_at", 0}, {"values", values}}.dump();
    engine::GameObject::Create("FirebaseRemoteConfig")->AddComponent<FirebaseRemoteConfigHelper>();
    // Waits for an outcome of either kind: the optional is filled on failure as well as on
    // success.
    ASSERT_TRUE(WaitReal(*this, [] { return FirebaseRemoteConfigHelper::initSuccess().has_value(); },
                         &StoryTest::RunFrames));
}

// True once the manager object exists, its shield is off and no scene is still waiting to load.
bool StoryTest::Settled() {
    ManagerObject* object = Manager::Object();
    return object && object->GetState() == ManagerObject::State::SHIELD_OFF && engine().scenes().PendingCount() == 0;
}

// On a timeout this records a failure but does not stop the test, so callers must check for null.
Controller* StoryTest::WaitForMain(const std::string& scene) {
    const bool shown = RunUntil([&] {
        return Settled() && Manager::MainController() && Manager::MainController()->SceneName() == scene;
    });
    EXPECT_TRUE(shown) << scene << " was not shown";
    // The screen's own start-up runs on its first frame.
    RunFrames(2);
    return shown ? Manager::MainController() : nullptr;
}

// Taps the middle of the button on the screen instead of invoking onClick. A failed ASSERT leaves
// only this function, so the calling test goes on without a tap.
void StoryTest::TapOn(const engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name();
    const engine::Vec2 at = button->gameObject().GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
    Tap(at.x, at.y);
}

std::vector<nlohmann::json> StoryTest::Events(const std::string& name) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(sdk::JsonLinesLog::FileFor((dataDir_.path() / "analytics").string()));
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a broken line yields a discarded value. It fails the is_object
        // check, which must come first because value() throws on anything but an object.
        auto record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_object() && record.value("kind", "") == "event" && record.value("name", "") == name)
            out.push_back(record);
    }
    return out;
}

std::string StoryTest::TopScene() const {
    Controller* top = Manager::TopController();
    // An empty name means that no controller is on top.
    return top ? top->SceneName() : std::string();
}

}  // namespace qm::testing
