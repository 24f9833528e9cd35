/*
 * Sets up a playable stage for tests by writing a generated atlas and picture data to disk and
 * then loading them through the game's own path. Set-up brings up analytics and waits for it to
 * settle before the default stage is written. A test may rewrite the stage, then calls Open, which
 * fills the shared view that the tapping and settling helpers rely on. Analytics results are read
 * back from the log file, so tests see what was really recorded.
 */
#include "tests/game/PlayFixture.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "analytics/FirebaseManager.h"
#include "analytics/MainThreadDispatcher.h"
#include "data/PictureData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/HiddenObject.h"
#include "game/StagePictureSetup.h"
#include "sdk/JsonLinesLog.h"
#include "sdk/Services.h"

namespace qm::testing {

namespace fs = std::filesystem;

namespace {
// Side in pixels of an object's sprite, and also the width of the atlas column and the height of
// its rows.
constexpr int kObject = 40;
}  // namespace

// Service and dispatcher state is static and would carry over from an earlier test, so it's
// cleared before the base fixture and the analytics object are created.
void PlayTest::SetUp() {
    sdk::Services::ResetForTests();
    MainThreadDispatcher::ResetForTests();
    DataTest::SetUp();
    engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    // Readiness may depend on work outside the frame loop, so the limit is real time, not a frame
    // count. The short sleep gives other threads a chance to run, and the assertion after the loop
    // turns a timeout into a failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!FirebaseManager::readinessSettled() && std::chrono::steady_clock::now() < deadline) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(FirebaseManager::readinessSettled());
    WriteStage(DefaultObjects());
}

// The statics are reset after the base fixture has torn down, so nothing it still runs meets
// cleared services.
void PlayTest::TearDown() {
    DataTest::TearDown();
    sdk::Services::ResetForTests();
    MainThreadDispatcher::ResetForTests();
}

std::vector<FixtureObject> PlayTest::DefaultObjects() {
    // The cup and hat are 0.1 units apart and 0.4 wide, so they share a strip 0.3 wide; order
    // matters, as the later one is drawn on top.
    return {{"cup", -1, 0.5f}, {"hat", -0.9f, 0.5f}, {"key", 1, -0.5f}, {"book", 0, -1}};
}

void PlayTest::WriteStage(const std::vector<FixtureObject>& objects, const std::string& picture, int pictureWidth,
                          float maxZoom, int pictureHeight) {
    objects_ = objects;
    // One page: the picture on the left, the objects in a column on its right.
    const fs::path index = AssetPath("StageImages/AtlasStory_1.json");
    fs::create_directories(index.parent_path());
    // The page must hold the taller of the picture and the column: four objects need 160 pixels,
    // so a 300 high picture decides.
    const int pageH = std::max(pictureHeight, kObject * static_cast<int>(objects.size()));
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, pictureWidth + kObject, pageH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 90, 140, 200, 255));
    SDL_Rect objectsColumn{pictureWidth, 0, kObject, pageH};
    SDL_FillRect(page, &objectsColumn, SDL_MapRGBA(page->format, 220, 80, 40, 255));
    SDL_SaveBMP(page, (index.parent_path() / "AtlasStory_1_0.bmp").string().c_str());
    SDL_FreeSurface(page);
    nlohmann::json sprites = nlohmann::json::array();
    sprites.push_back({{"name", picture}, {"page", 0}, {"x", 0}, {"y", 0}, {"w", pictureWidth}, {"h", pictureHeight}});
    PictureData data;
    data.story_id = 1;
    data.order_in_story = 1;
    data.picture_name = picture;
    data.max_zoom = maxZoom;
    // Object i takes the row starting at i * 40, so the third one's sprite begins at y = 80. The
    // sprite and the data entry share a name, which is how they are matched.
    for (size_t i = 0; i < objects.size(); ++i) {
        sprites.push_back({{"name", objects[i].name}, {"page", 0}, {"x", pictureWidth},
                           {"y", static_cast<int>(i) * kObject}, {"w", kObject}, {"h", kObject}});
        HiddenObjectData entry;
        entry.x = objects[i].x;
        entry.y = objects[i].y;
        entry.sprite_name = objects[i].name;
        data.hiddenObjects.push_back(entry);
    }
    // The stream is a temporary, so the index is flushed and closed by the end of this statement,
    // before a test can load it.
    std::ofstream(index) << nlohmann::json{{"pages", {"AtlasStory_1_0.bmp"}}, {"sprites", sprites}}.dump();
    WriteAsset("StageData/" + picture + "_Data.json", data.ToJson());
}

StageData PlayTest::Stage(const std::string& picture) const {
    StageData stage;
    stage.id = 1;
    stage.story_id = 1;
    stage.order_in_story = 1;
    stage.picture_name = picture;
    return stage;
}

// Uses EXPECT because gtest's ASSERT can't be used in a function that returns a value. The
// reference is to the fixture's own member, so the next Open replaces what it shows.
StagePlayView& PlayTest::Open(const std::string& picture) {
    view_ = StagePlayView::Build();
    EXPECT_TRUE(view_.Play(Stage(picture)));
    RunFrames(1);
    return view_;
}

// Needs an opened stage and the name of an object in it, since the lookup's result is used
// directly.
engine::Vec2 PlayTest::ObjectWorld(const std::string& name) const {
    auto* hidden = view_.picture->GetHiddenObject(name);
    const engine::Vec3 p = hidden->transform().position();
    return {p.x, p.y};
}

void PlayTest::TapWorld(float x, float y) {
    const engine::Vec2 pixel = view_.camera->WorldToPixel({x, y});
    Tap(pixel.x, pixel.y);
}

void PlayTest::TapObject(const std::string& name) {
    const engine::Vec2 at = ObjectWorld(name);
    TapWorld(at.x, at.y);
}

void PlayTest::SettleEffects() {
    ASSERT_TRUE(RunUntil([this] { return view_.ruler->foundEffectsRunning() == 0; }, 600));
}

std::vector<nlohmann::json> PlayTest::Records(const std::string& kind, const std::string& name) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(sdk::JsonLinesLog::FileFor((dataDir_.path() / "analytics").string()));
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a malformed line parses to a discarded value that isn't an object,
        // so it's skipped. A missing file simply gives an empty list.
        auto record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_object() && record.value("kind", "") == kind && record.value("name", "") == name)
            out.push_back(record);
    }
    return out;
}

}  // namespace qm::testing
