/*
 * Drives audio sources by stepping frames and reads back their clock, playing state and the
 * system's voice count. The fixture gives each test one speaker with a half-second silent clip, so
 * every expected time is frames divided by 60, times the pitch. Sources start voices in the shared
 * AudioSystem, which also plays one-shots that belong to no source. Voices are reaped as frames
 * run, so the tests step at least one frame before counting them.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// The headless engine uses the silent backend; frames are 1/60 s of real time.
struct AudioSourceTest : testing::HeadlessTest {
    std::shared_ptr<AudioClip> halfSecond = AudioClip::CreateSilent("beep", 0.5f);
    AudioSource* source = nullptr;
    void SetUp() override {
        HeadlessTest::SetUp();
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(halfSecond);
    }
    AudioSystem& audio() { return engine().audio(); }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthThenStops) {
    EXPECT_FALSE(audio().deviceOpen());
    source->Play();
    RunFrames(15);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    // 31 frames in total make about 0.517 s, just past the clip's end; the clock then reads zero
    // rather than the clip length.
    RunFrames(16);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, LoopWrapsPauseHoldsAndStopEnds) {
    source->SetLoop(true);
    source->Play();
    // 45 frames are 0.75 s, which wraps once around the 0.5 s clip to 0.25.
    RunFrames(45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    source->Pause();
    RunFrames(30);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    source->UnPause();
    RunFrames(6);
    // The 30 paused frames add nothing: 0.25 plus 6/60 is 0.35.
    EXPECT_NEAR(source->time(), 0.35f, 1e-3f);
    source->Play();  // restarts
    RunFrames(1);
    EXPECT_NEAR(source->time(), 1 / 60.f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, RealTimeAndPitchDriveTheClock) {
    // A frozen game clock must not hold sound back: 12 real frames at pitch 2 still give 0.2 * 2 =
    // 0.4 s.
    engine().time().SetTimeScale(0);
    source->SetPitch(2);
    source->Play();
    RunFrames(12);
    EXPECT_NEAR(source->time(), 0.4f, 1e-3f);
    source->SetPitch(-1);
    // A refused pitch falls back to 1, not to the 2 set before.
    EXPECT_EQ(source->pitch(), 1.f);
    EXPECT_TRUE(log_.Contains("pitch -1", LogType::Error));
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheirSource) {
    auto longClip = AudioClip::CreateSilent("long", 2.f);
    source->PlayOneShot(halfSecond, 0.5f);
    source->PlayOneShot(longClip);
    EXPECT_TRUE(source->isPlaying());  // one-shots count
    EXPECT_EQ(source->time(), 0.f);    // the main clip is not playing
    // 40 frames are about 0.67 s: the half-second shot has ended and the two-second one still
    // sounds.
    RunFrames(40);
    EXPECT_EQ(audio().voiceCount(), 1u);
    source->Stop();
    RunFrames(1);
    EXPECT_EQ(audio().voiceCount(), 0u);

    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log_.Contains("PlayOneShot without a clip", LogType::Error));
    // The main clip is playing here, so its voice has to go with the destroyed object.
    GameObject::Destroy(&source->gameObject());
    RunFrames(2);
    EXPECT_EQ(audio().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, SourcelessOneShotsAndPlayOnAwake) {
    const auto id = audio().PlayOneShot(halfSecond, AudioMixerGroup::SFX);
    EXPECT_TRUE(audio().IsPlaying(id));
    audio().SetPaused(true);
    // Longer than the whole clip, so the shot survives only because pausing the system stops its
    // clock.
    RunFrames(40);
    EXPECT_FALSE(audio().IsPlaying(id));
    audio().SetPaused(false);
    EXPECT_TRUE(audio().IsPlaying(id));
    RunFrames(31);
    EXPECT_FALSE(audio().IsPlaying(id));

    auto* go = GameObject::Create("ambience");
    // Inactive while it is set up, so that the clip and the flag are in place when activation
    // starts playback.
    go->SetActive(false);
    auto* awake = go->AddComponent<AudioSource>();
    awake->SetClip(halfSecond);
    awake->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(awake->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(awake->isPlaying());

    source->SetClip(nullptr);
    source->Play();
    EXPECT_TRUE(log_.Contains("Play without a clip", LogType::Error));
}

}  // namespace
}  // namespace engine
