/*
 * Runs the audio and theme singletons against a temporary assets folder of generated silent sounds
 * and small theme records. The tests drive the manager and then look at its sources, the mixer's
 * levels and the log. Both managers keep static state, so it is reset around each test and again
 * whenever a test restarts the engine. A restart uses the same settings, which is how the tests
 * tell stored volumes from those that were merely set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "services/AudioManager.h"
#include "services/ThemeManager.h"
#include "tests/support/HeadlessTest.h"

namespace qm {
namespace {

using engine::LogType;
namespace fs = std::filesystem;

// A packed assets folder with both music loops, three effects and two theme records.
class AudioTest : public engine::testing::HeadlessTest {
protected:
    void Configure(engine::EngineConfig& config) override {
        config.assetsDir = assets_.str();
        // The copy is taken after the assets folder is filled in, so that Relaunch builds its
        // engine on the same folders.
        config_ = config;
    }
    // The statics are cleared and the files written before the base class sets up, so nothing it
    // starts can meet a half-filled folder or a manager from the last test.
    void SetUp() override {
        AudioManager::ResetForTests();
        ThemeManager::ResetForTests();
        WriteWav("Sounds/Bgm/THEME_MUSIC_1.wav", 2.0f);
        WriteWav("Sounds/Bgm/CHRISTMAS_theme_sound_1.wav", 3.0f);
        WriteWav("Sounds/Sfx/OBJ_FIND_2.wav", 0.5f);
        WriteWav("Sounds/Sfx/OBJ_FIND_1 fix.wav", 0.25f);
        WriteWav("Sounds/Sfx/sfx_button_tap.wav", 0.125f);
        Write("Themes/default.json", R"({"name":"default","spriteAtlasPaths":[]})");
        Write("Themes/christmas.json", R"({"name":"christmas","spriteAtlasPaths":[]})");
        Write("Themes/halloween.json", R"({"name":"halloween","spriteAtlasPaths":[]})");
        HeadlessTest::SetUp();
    }
    // The engine goes first and the statics after it, so the next test starts without managers
    // that point into a dead engine.
    void TearDown() override {
        HeadlessTest::TearDown();
        AudioManager::ResetForTests();
        ThemeManager::ResetForTests();
    }

    void Write(const std::string& path, const std::string& text) {
        fs::path file = assets_.path() / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Silent 8 kHz mono 16-bit PCM.
    void WriteWav(const std::string& path, float seconds) {
        fs::path file = assets_.path() / path;
        fs::create_directories(file.parent_path());
        // Two bytes per sample: 0.5 s gives 4000 samples and 8000 bytes of data.
        const uint32_t rate = 8000, samples = static_cast<uint32_t>(seconds * rate), data = samples * 2;
        std::ofstream out(file, std::ios::binary);
        // Integers are written in the host's byte order, which matches the WAV format on
        // little-endian machines.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out << "RIFF";
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus the
        // data, so 8036 for half a second.
        u32(36 + data);
        out << "WAVEfmt ";
        // The format block in order: its length of 16, PCM, one channel, the sample rate, bytes
        // per second, bytes per sample frame and bits per sample.
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        out << "data";
        u32(data);
        out << std::string(data, '\0');
    }
    // Acts as a restart of the game. The old engine is destroyed before the new one is made, and
    // just what was saved to disk carries over. References and sources taken from the manager
    // before this call must not be used after it; fetch them again through Instance().
    void Relaunch() {
        engine_.reset();
        AudioManager::ResetForTests();
        ThemeManager::ResetForTests();
        engine_ = std::make_unique<engine::Engine>(config_);
    }
    float MixerDb(const char* param) {
        float out = 1;
        EXPECT_TRUE(engine().audio().mixer().GetFloat(param, out));
        return out;
    }
    // Gives an empty name when there is no music source or it has no clip, so a comparison fails
    // instead of crashing.
    std::string BgmName() {
        auto* source = AudioManager::Instance().bgmSource();
        return source && source->clip() ? source->clip()->name() : "";
    }

    engine::testing::TempDir assets_;
    engine::EngineConfig config_;
};

TEST_F(AudioTest, StoredVolumesAreAppliedAsChannelVolumeAndDecibels) {
    struct Case {
        float stored;
        float volume;   // as read back
        float mixerDb;  // 20 ln(max(0.001, v)) before the mixer's clamp
        // What the mixer reports back. It differs from mixerDb for volume 0, where -138.155 is
        // raised to the mixer's own floor.
        float appliedDb;
    } cases[] = {
        {1.f, 1.f, 0.f, 0.f},
        {0.5f, 0.5f, -13.8629f, -13.8629f},
        {0.f, 0.f, -138.155f, engine::AudioMixer::kSilentDb},
        {7.f, 1.f, 0.f, 0.f},     // held to 0..1
        {-2.f, 0.f, -138.155f, engine::AudioMixer::kSilentDb},
    };
    for (const auto& c : cases) {
        // The values go straight into the preferences, past the setters, so that 7 and -2 reach
        // the code that loads them and have to be held in range there.
        engine().prefs().SetFloat("BGM_VOLUME", c.stored);
        engine().prefs().SetFloat("SFX_VOLUME", c.stored);
        engine().prefs().Save();
        Relaunch();
        auto& audio = AudioManager::Instance();
        EXPECT_FLOAT_EQ(AudioManager::BgmVolume(), c.volume) << c.stored;
        EXPECT_FLOAT_EQ(AudioManager::SfxVolume(), c.volume) << c.stored;
        EXPECT_NEAR(AudioManager::bgmMixerDb(), c.mixerDb, 1e-3) << c.stored;
        EXPECT_NEAR(AudioManager::sfxMixerDb(), c.mixerDb, 1e-3) << c.stored;
        EXPECT_NEAR(MixerDb("BGM"), c.appliedDb, 1e-3) << c.stored;
        EXPECT_NEAR(MixerDb("SFX"), c.appliedDb, 1e-3) << c.stored;
        EXPECT_FLOAT_EQ(audio.bgmSource()->volume(), c.volume) << c.stored;
    }
    // The formula uses the natural logarithm, not the base-10 one: 0.5 gives 20 * -0.6931 =
    // -13.8629. Zero is lifted to 0.001 first, because its logarithm is not finite, and so gives
    // 20 * -6.9078 = -138.155.
    EXPECT_NEAR(AudioManager::PercentToMixerVolume(0), 20 * std::log(0.001f), 1e-4);
}

TEST_F(AudioTest, VolumesDefaultToOneAndPersistOnlyThroughSave) {
    EXPECT_FLOAT_EQ(AudioManager::BgmVolume(), 1);
    EXPECT_FLOAT_EQ(AudioManager::SfxVolume(), 1);
    EXPECT_FLOAT_EQ(AudioManager::VoiceVolume(), 1);

    AudioManager::SetBgmVolume(0.25f);
    AudioManager::SetSfxVolume(0.5f);
    AudioManager::SetVoiceVolume(0.75f);
    EXPECT_FLOAT_EQ(AudioManager::Instance().voiceSource()->volume(), 0.75f);
    // No Save() came before this restart, so the three volumes set above are lost.
    Relaunch();
    EXPECT_FLOAT_EQ(AudioManager::BgmVolume(), 1) << "not saved";

    AudioManager::SetBgmVolume(0.25f);
    AudioManager::SetSfxVolume(0.5f);
    AudioManager::SetVoiceVolume(0.75f);
    AudioManager::Save();
    Relaunch();
    EXPECT_FLOAT_EQ(AudioManager::BgmVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioManager::SfxVolume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioManager::VoiceVolume(), 0.75f);
    EXPECT_FLOAT_EQ(AudioManager::Instance().bgmSource()->volume(), 0.25f);

    // Not-a-number compares false with everything, so a plain range check can let it through. It
    // has to be caught on its own: the volume becomes 1, not the 0.25 held before, and an error is
    // logged.
    AudioManager::SetBgmVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioManager::BgmVolume(), 1);
    EXPECT_TRUE(log_.Contains("not a number", LogType::Error));
}

TEST_F(AudioTest, PlayBgmKeepsTheSameMusicGoingAndSwitchesOnANewName) {
    auto& audio = AudioManager::Instance();
    audio.PlayBgm("THEME_MUSIC_1");
    RunSeconds(0.5);
    auto* source = audio.bgmSource();
    ASSERT_TRUE(source->isPlaying());
    const float before = source->time();
    // The position must have moved well away from 0, or the "not restarted" check below would also
    // pass for music that did start over.
    EXPECT_GT(before, 0.3f);
    audio.PlayBgm("THEME_MUSIC_1");
    EXPECT_FLOAT_EQ(source->time(), before) << "not restarted";

    audio.SetPauseBgm(true);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio.pauseBgm());
    audio.SetPauseBgm(false);
    EXPECT_TRUE(source->isPlaying());

    // With false the clip stays on the source, so the same name can start again; with true, at the
    // end of this test, the clip is removed too.
    audio.StopBgm(false);
    EXPECT_FALSE(source->isPlaying());
    audio.PlayBgm("THEME_MUSIC_1");
    EXPECT_TRUE(source->isPlaying()) << "same name, not playing: resumed";

    audio.PlayBgm("CHRISTMAS_theme_sound_1");
    EXPECT_EQ(BgmName(), "CHRISTMAS_theme_sound_1");
    EXPECT_TRUE(source->isPlaying());
    // The source is shared by both tracks, so a position near 0 shows that the new one did not
    // take over the old one's place.
    EXPECT_LT(source->time(), 0.05f);
    audio.StopBgm(true);
    EXPECT_EQ(source->clip(), nullptr);
}

TEST_F(AudioTest, EachThemePlaysItsMusic) {
    struct Case {
        const char* theme;
        const char* music;
    } cases[] = {{"christmas", "CHRISTMAS_theme_sound_1"}, {"default", "THEME_MUSIC_1"},
                 {"halloween", "THEME_MUSIC_1"}, {"christmas", "CHRISTMAS_theme_sound_1"}};
    // The order matters: default to halloween keeps the same track, which must go on playing, and
    // the second christmas shows that switching back works.
    for (const auto& c : cases) {
        ThemeManager::SetTheme(c.theme, false);
        AudioManager::Instance().PlayBgm(ThemeManager::CurrentThemeMusic());
        EXPECT_EQ(BgmName(), c.music) << c.theme;
        EXPECT_TRUE(AudioManager::Instance().bgmSource()->isPlaying()) << c.theme;
    }
}

TEST_F(AudioTest, EffectsPlayByNameAndAreCached) {
    auto& audio = AudioManager::Instance();
    // GetLength looks in the cache and loads nothing, so it gives 0 until the effect has been
    // played once.
    EXPECT_FLOAT_EQ(audio.GetLength("OBJ_FIND_1 fix"), 0) << "not cached yet";
    audio.PlaySfx("OBJ_FIND_1 fix");
    EXPECT_NEAR(audio.GetLength("OBJ_FIND_1 fix"), 0.25f, 1e-3);
    EXPECT_TRUE(audio.sfxSource()->isPlaying());
    EXPECT_EQ(audio.sfxSource()->clip(), nullptr) << "a one-shot leaves the channel's clip alone";

    // With these arguments the effect is set as the channel's own clip, looping at half volume,
    // unlike the one-shot above.
    audio.PlaySfx("OBJ_FIND_2", 0.5f, false, true);
    ASSERT_TRUE(audio.sfxSource()->clip());
    EXPECT_EQ(audio.sfxSource()->clip()->name(), "OBJ_FIND_2");
    EXPECT_TRUE(audio.sfxSource()->loop());
    EXPECT_FLOAT_EQ(audio.sfxSource()->volume(), 0.5f);
    // One second is twice the clip's length, so an effect played just once would have ended by
    // now.
    RunSeconds(1.0);
    EXPECT_TRUE(audio.sfxSource()->isPlaying()) << "looping past its 0.5 s";

    audio.PlayButtonTapSfx();
    EXPECT_NEAR(audio.GetLength("sfx_button_tap"), 0.125f, 1e-3);
    audio.PlaySfx(std::vector<std::string>{"OBJ_FIND_2", "OBJ_FIND_1 fix"});
    EXPECT_TRUE(log_.Messages(LogType::Error).empty());
}

TEST_F(AudioTest, MissingClipsAreLoggedAndNothingPlays) {
    auto& audio = AudioManager::Instance();
    audio.PlaySfx("no_such_sound");
    EXPECT_TRUE(log_.Contains("no sound effect \"no_such_sound\"", LogType::Error));
    EXPECT_FALSE(audio.sfxSource()->isPlaying());
    EXPECT_FLOAT_EQ(audio.GetLength("no_such_sound"), 0);

    audio.PlayBgm("THEME_MUSIC_1");
    // A name without a file also ends the music that was playing; the old track does not carry on
    // under the new request.
    audio.PlayBgm("no_such_music");
    EXPECT_TRUE(log_.Contains("no music \"no_such_music\"", LogType::Error));
    EXPECT_FALSE(audio.bgmSource()->isPlaying());
    audio.PlayBgm("no_such_music");  // again: still no crash, still silent
    audio.PlaySfx(std::vector<std::string>{});
    EXPECT_TRUE(log_.Contains("no effect names", LogType::Error));
    // A name that climbs out of the sounds folder must start nothing.
    audio.PlaySfx("../escape");
    RunFrames(2);
    EXPECT_FALSE(audio.sfxSource()->isPlaying());
}

TEST_F(AudioTest, SecondManagerDestroysItselfAndTheFirstKeepsPlayingAcrossSceneLoads) {
    auto& first = AudioManager::Instance();
    first.PlayBgm("THEME_MUSIC_1");
    // The scene is empty, so any music heard after the load comes from the first manager.
    world().scenes().RegisterBuilder("Next", [](engine::Scene&) {});
    // The Ref turns false when its component is destroyed; a plain pointer would be left dangling
    // and could not be tested.
    engine::Ref<AudioManager> duplicate = engine::GameObject::Create("Duplicate")->AddComponent<AudioManager>();
    RunFrames(1);
    EXPECT_FALSE(duplicate) << "destroyed at the end of the frame it was made in";
    world().scenes().LoadScene("Next", engine::LoadSceneMode::Single);
    RunFrames(3);
    // The same address, not just some manager, shows that the first one outlived the change of
    // scene.
    EXPECT_EQ(AudioManager::InstanceIfAlive(), &first);
    EXPECT_TRUE(first.bgmSource()->isPlaying());
    EXPECT_EQ(BgmName(), "THEME_MUSIC_1");
}

}  // namespace
}  // namespace qm
