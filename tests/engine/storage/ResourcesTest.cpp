#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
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
    ResourcesTest() {
        Log::SetEcho(false);
        fs::create_directories(assets.path() / "Data");
        std::ofstream(assets.path() / "Data/level.json") << R"({"id": 3, "items": ["key"]})";
        std::ofstream(assets.path() / "Data/broken.json") << "{oops";
        std::ofstream(assets.path() / "hello.txt") << "hi\n";
        std::ofstream(outside.path() / "secret.txt") << "no";
    }
    ~ResourcesTest() override { Log::SetEcho(true); }
    static EngineConfig MakeConfig(const testing::TempDir& assets, const testing::TempDir& data) {
        EngineConfig c;
        c.assetsDir = assets.str();
        c.dataDir = data.str();
        return c;
    }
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
    EXPECT_EQ(log.Messages(LogType::Error).size(), 3u);
}

TEST_F(ResourcesTest, PathsThatLeaveThePackageAreRefused) {
    std::string escape = "../" + outside.path().filename().string() + "/secret.txt";
    const std::string refused[] = {escape, "Data/../../x", "..", "a/..\\..\\b", "/etc/passwd", "\\etc", ""};
    for (auto& p : refused) {
        SCOPED_TRACE(p);
        log.Clear();
        EXPECT_FALSE(Resources::IsSafeRelativePath(p));
        EXPECT_EQ(res.LoadText(p), "");
        EXPECT_TRUE(log.Contains("refused", LogType::Error));
        EXPECT_FALSE(res.Exists(p));
    }
    for (auto& p : {"a/b.txt", "a..b/c", "..x", "./hello.txt"}) EXPECT_TRUE(Resources::IsSafeRelativePath(p)) << p;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Writes a mono 16-bit WAV of the given length.
void WriteWav(const fs::path& file, int sampleRate, int samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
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
    void Configure(EngineConfig& config) override {
        fs::create_directories(assets.path() / "Pictures");
        fs::create_directories(assets.path() / "Audio");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(s, (assets.path() / "Pictures/dot.png").c_str());
        SDL_FreeSurface(s);
        WriteWav(assets.path() / "Audio/beep.wav", 22050, 2205);
        std::ofstream(assets.path() / "Pictures/fake.png") << "not a picture";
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
    EXPECT_NE(res.LoadTexture("Pictures/dot"), texture);
    EXPECT_FALSE(log_.Contains("", LogType::Error));

    EXPECT_EQ(res.LoadTexture("Pictures/fake"), nullptr);
    EXPECT_TRUE(log_.Contains("could not be decoded", LogType::Error));
}

}  // namespace
}  // namespace engine
