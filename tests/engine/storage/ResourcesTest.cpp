/*
 * Runs Resources against real files in temporary directories and checks both sides of its
 * behaviour: a good path gives content, a bad one gives an empty value plus a logged error. The
 * plain fixture builds Paths and Resources by hand for text, bytes and JSON, while the media
 * fixture goes through a headless engine for textures, clips and atlases. The media tests compare
 * shared pointers to prove caching, and watch weak pointers to prove that pictures are freed once
 * no scene or caller holds them.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct ResourcesTest : ::testing::Test {
    // Runs after the members below are built, so the directories already exist. Each stream is a
    // temporary that closes at the end of its statement, which puts the content on disk before a
    // test reads it.
    ResourcesTest() {
        Log::SetEcho(false);
        fs::create_directories(assets.path() / "Data");
        std::ofstream(assets.path() / "Data/level.json") << R"({"id": 3, "items": ["key"]})";
        std::ofstream(assets.path() / "Data/broken.json") << "{oops";
        std::ofstream(assets.path() / "hello.txt") << "hi\n";
        // A file that really exists, so a refused load of it can't be mistaken for a missing one.
        std::ofstream(outside.path() / "secret.txt") << "no";
    }
    ~ResourcesTest() override { Log::SetEcho(true); }
    static EngineConfig MakeConfig(const testing::TempDir& assets, const testing::TempDir& data) {
        EngineConfig c;
        c.assetsDir = assets.str();
        c.dataDir = data.str();
        return c;
    }
    // Declaration order matters: the directories come first because config takes their paths, then
    // paths is built from config and res from paths.
    testing::TempDir assets, data, outside;
    EngineConfig config = MakeConfig(assets, data);
    Paths paths{config};
    Resources res{paths};
    testing::LogCapture log;
};

TEST_F(ResourcesTest, LoadsTextBytesAndRecords) {
    EXPECT_EQ(res.LoadText("hello.txt"), "hi\n");
    EXPECT_EQ(res.LoadBytes("hello.txt").size(), 3u);
    auto level = res.LoadRecord("Data/level");  // ".json" is optional
    EXPECT_EQ(level["id"], 3);
    EXPECT_EQ(res.LoadRecord("Data/level.json")["items"][0], "key");
    EXPECT_TRUE(res.Exists("Data/level.json"));
    EXPECT_FALSE(res.Exists("Data"));
    EXPECT_FALSE(log.Contains("", LogType::Error));
}

TEST_F(ResourcesTest, MissingOrBrokenResourcesLogAndGiveEmpty) {
    EXPECT_EQ(res.LoadText("nope.txt"), "");
    EXPECT_TRUE(log.Contains("not found", LogType::Error));
    log.Clear();
    EXPECT_TRUE(res.LoadRecord("Data/broken").is_null());
    EXPECT_TRUE(log.Contains("not valid JSON", LogType::Error));
    log.Clear();
    EXPECT_EQ(res.LoadClip("Audio/none"), nullptr);
    EXPECT_EQ(res.LoadTexture("Pictures/none"), nullptr);
    EXPECT_EQ(res.LoadAtlas("Atlases/none"), nullptr);
    // One error for each of the three failed loads, counted from the last Clear.
    EXPECT_EQ(log.Messages(LogType::Error).size(), 3u);
}

TEST_F(ResourcesTest, PathsThatLeaveThePackageAreRefused) {
    std::string escape = "../" + outside.path().filename().string() + "/secret.txt";
    // The first entry names a real file, given that the temp directories share a parent.
    // "Data/../../x" goes down one and up two, so it ends above the root. Backslashes have to
    // count as separators and as roots too.
    const std::string refused[] = {escape, "Data/../../x", "..", "a/..\\..\\b", "/etc/passwd", "\\etc", ""};
    for (auto& p : refused) {
        SCOPED_TRACE(p);
        log.Clear();
        EXPECT_FALSE(Resources::IsSafeRelativePath(p));
        EXPECT_EQ(res.LoadText(p), "");
        EXPECT_TRUE(log.Contains("refused", LogType::Error));
        EXPECT_FALSE(res.Exists(p));
    }
    // Dots inside a name are not a parent step. The check looks at the text alone: the first three
    // have no file behind them.
    for (auto& p : {"a/b.txt", "a..b/c", "..x", "./hello.txt"}) EXPECT_TRUE(Resources::IsSafeRelativePath(p)) << p;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Writes a mono 16-bit WAV of the given length.
void WriteWav(const fs::path& file, int sampleRate, int samples) {
    std::ofstream out(file, std::ios::binary);
    // Copies the value's bytes as they lie in memory. WAV fields are little-endian, so this relies
    // on a little-endian machine.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 2205 samples give 4410 data bytes
    // and 4446 here.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, one channel, sample rate, bytes per second, bytes per frame,
    // bits per sample. Readers go by position, so the order is fixed.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int i = 0; i < samples; ++i) u16(0);
}

// Pictures and sounds need the engine's renderer and audio system.
struct MediaResourcesTest : testing::HeadlessTest {
    // Uses assets, so it has to run after the fixture is constructed. The config is pointed at the
    // directory once the files are in it.
    void Configure(EngineConfig& config) override {
        fs::create_directories(assets.path() / "Pictures");
        fs::create_directories(assets.path() / "Audio");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(s, (assets.path() / "Pictures/dot.png").c_str());
        SDL_FreeSurface(s);
        // 2205 samples at 22050 per second last 0.1 s, the length the clip test expects.
        WriteWav(assets.path() / "Audio/beep.wav", 22050, 2205);
        // Can be found but not decoded, which separates the decoding error from the "not found"
        // one.
        std::ofstream(assets.path() / "Pictures/fake.png") << "not a picture";
        s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(s, (assets.path() / "Pictures/story_0.png").c_str());
        SDL_FreeSurface(s);
        std::ofstream(assets.path() / "Pictures/story.json")
            << R"({"pages":["story_0.png"],"sprites":[{"name":"a","w":8,"h":8},{"name":"b","x":8,"w":8,"h":8}]})";
        config.assetsDir = assets.str();
    }
    testing::TempDir assets;
};

TEST_F(MediaResourcesTest, PicturesAndClipsLoadOnceUntilCleared) {
    auto& res = engine().resources();
    auto texture = res.LoadTexture("Pictures/dot");  // ".png" found on its own
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(res.LoadTexture("Pictures/dot"), texture);
    auto sprite = res.LoadSprite("Pictures/dot");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->rect.height, 2);
    EXPECT_EQ(sprite->name, "dot");

    auto clip = res.LoadClip("Audio/beep");  // ".wav" after ".ogg"
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.1f, 0.01f);
    EXPECT_EQ(res.LoadClip("Audio/beep"), clip);

    res.Clear();
    // The old texture is still held here, so a fresh load can't land on the same address and look
    // equal by chance.
    EXPECT_NE(res.LoadTexture("Pictures/dot"), texture);
    EXPECT_FALSE(log_.Contains("", LogType::Error));

    EXPECT_EQ(res.LoadTexture("Pictures/fake"), nullptr);
    EXPECT_TRUE(log_.Contains("could not be decoded", LogType::Error));
}

// A screen that shows one sprite, the way stage screens hold their atlas sprites.
class ShowsSprite : public Component {
public:
    // Shared ownership: while the component lives, this keeps the picture behind the sprite from
    // being swept.
    std::shared_ptr<const Sprite> sprite;
};

TEST_F(MediaResourcesTest, PicturesGoWithTheLastSceneThatUsedThem) {
    auto& res = engine().resources();
    auto& scenes = engine().scenes();
    // Weak pointers watch the pictures without keeping them alive; a shared_ptr here would make
    // the expiry checks fail.
    std::weak_ptr<SpriteAtlas> atlas;
    std::weak_ptr<Texture> looseTexture;
    scenes.RegisterBuilder("Stage", [&](Scene&) {
        auto loaded = res.LoadAtlas("Pictures/story");
        // A failed ASSERT returns from the builder only; the expired() check after the frame is
        // what stops the test itself.
        ASSERT_TRUE(loaded);
        atlas = loaded;
        GameObject::Create("Picture")->AddComponent<ShowsSprite>()->sprite = loaded->GetSprite("a");
        auto loose = res.LoadSprite("Pictures/dot");
        ASSERT_TRUE(loose);
        looseTexture = loose->texture;
        GameObject::Create("Dot")->AddComponent<ShowsSprite>()->sprite = loose;
    });
    scenes.RegisterBuilder("Popup", [](Scene&) {});
    scenes.RegisterBuilder("Home", [](Scene&) {});

    scenes.LoadScene("Stage");
    RunFrames(1);
    ASSERT_FALSE(atlas.expired());
    // A popup closing over the stage sweeps, but the stage's sprites still hold their atlas.
    scenes.LoadScene("Popup", LoadSceneMode::Additive);
    RunFrames(1);
    scenes.UnloadSceneAsync(scenes.FindByName("Popup")->handle());
    RunFrames(1);
    EXPECT_FALSE(atlas.expired());
    EXPECT_EQ(res.LoadAtlas("Pictures/story"), atlas.lock()) << "still the cached one, not loaded again";

    // Something outside any scene may keep a picture: it stays for as long as it is held.
    std::shared_ptr<Texture> kept = res.LoadTexture("Pictures/dot");
    ASSERT_TRUE(kept);
    // Replaces the stage and so ends its components' hold on their sprites; the dot texture
    // survives through the pointer kept above.
    scenes.LoadScene("Home");
    RunFrames(1);
    EXPECT_TRUE(atlas.expired()) << "the atlas went with the stage";
    EXPECT_FALSE(looseTexture.expired());
    EXPECT_EQ(res.LoadTexture("Pictures/dot"), kept);
    kept.reset();
    // One picture: the scene change already dropped the atlas, and after the reset only the cache
    // still held the dot texture.
    EXPECT_EQ(res.ReleaseUnused(), 1u);
    EXPECT_TRUE(looseTexture.expired());
}

}  // namespace
}  // namespace engine
