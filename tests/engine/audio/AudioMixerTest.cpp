/*
 * Checks the mixer's decibel arithmetic and its parameters addressed by name. Values go in as
 * decibels through SetFloat and come out either as stored decibels or as a linear gain already
 * scaled by Master. Names that match no parameter are refused without touching a group.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

TEST(AudioMixerTest, DecibelsToLinearGain) {
    struct Case {
        float dB, linear;
    };
    const Case cases[] = {{0, 1},         {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f},
                          {20, 10},       {-80, 0},         {-120, 0},   {NAN, 0}};
    for (const auto& c : cases) EXPECT_NEAR(AudioMixer::DbToLinear(c.dB), c.linear, 1e-4f) << c.dB;
    EXPECT_NEAR(AudioMixer::LinearToDb(0.5f), -6.0206f, 1e-3f);
    EXPECT_EQ(AudioMixer::LinearToDb(0), AudioMixer::kSilentDb);
}

TEST(AudioMixerTest, ExposedParametersSetGroupsThroughMaster) {
    testing::LogCapture log;
    AudioMixer mixer;
    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -20));
    EXPECT_TRUE(mixer.SetFloat("Master", -6.0206f));
    // The group's gain times Master's: -20 dB is 0.1 and -6.0206 dB is 0.5, so 0.05.
    EXPECT_NEAR(mixer.LinearVolume(AudioMixerGroup::BGM), 0.05f, 1e-4f);
    EXPECT_NEAR(mixer.LinearVolume(AudioMixerGroup::SFX), 0.5f, 1e-4f);
    // Master is not applied to itself, which would give 0.25.
    EXPECT_NEAR(mixer.LinearVolume(AudioMixerGroup::Master), 0.5f, 1e-4f);

    float out = 1;
    // The bare group name reaches the same value that "BGMVolume" set.
    EXPECT_TRUE(mixer.GetFloat("BGM", out));
    EXPECT_EQ(out, -20.f);
    mixer.SetFloat("VoiceVolume", -300);  // clamped to silence
    EXPECT_TRUE(mixer.GetFloat("VoiceVolume", out));
    EXPECT_EQ(out, -80.f);
    // Exactly zero at the floor, where the plain formula would still give 0.0001.
    EXPECT_EQ(mixer.LinearVolume(AudioMixerGroup::Voice), 0.f);

    EXPECT_FALSE(mixer.SetFloat("Volume", 0));
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0));
    EXPECT_FALSE(mixer.GetFloat("nope", out));
    EXPECT_TRUE(log.Contains("no exposed parameter 'MusicVolume'", LogType::Error));
}

}  // namespace
}  // namespace engine
