/*
 * Encoded WAV bytes are compared with a header and samples worked out by hand, then saved files
 * are read back whole, cut short and replaced by other text. The sound generator is held to exact
 * lengths, to the same output for the same input, and to quiet ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/SoundSynth.h"
#include "tools/bake/WavWriter.h"

namespace bake {
namespace {
using engine::testing::TempDir;

// Reads four bytes, low byte first: 0x22, 0x56, 0, 0 gives 22050. The top byte is cast before its
// shift, because 128 or more would reach the sign bit of an int. The caller makes sure that at + 3
// is inside the buffer.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(WavWriterTest, WritesACanonicalHeaderAndLittleEndianSamples) {
    std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 258};
    auto bytes = WavWriter::Encode(samples, 22050, 2);
    // An ASSERT, since the checks below read at fixed offsets. Six samples make 44 + 12 = 56
    // bytes.
    ASSERT_EQ(bytes.size(), 44u + samples.size() * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own eight leading bytes, so it is 48 here.
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(bytes, 16), 16u);
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 1);  // PCM
    EXPECT_EQ(bytes[22], 2);                   // channels
    EXPECT_EQ(U32(bytes, 24), 22050u);
    EXPECT_EQ(U32(bytes, 28), 22050u * 4);  // bytes per second
    EXPECT_EQ(bytes[32], 4);                // block align
    EXPECT_EQ(bytes[34], 16);               // bits
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32(bytes, 40), samples.size() * 2);
    // 258 is 0x0102 and is stored as 02 01, which would expose swapped bytes; the extremes and -1
    // check the sign.
    const uint8_t expected[] = {0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0x02, 0x01};
    EXPECT_EQ(std::memcmp(bytes.data() + 44, expected, sizeof expected), 0);

    EXPECT_THROW(WavWriter::Encode({1, 2, 3}, 22050, 2), BakeError);  // half a frame
    EXPECT_THROW(WavWriter::Encode({}, 10, 1), BakeError);
}

TEST(WavWriterTest, ReadsBackWhatItWroteAndRefusesDamagedFiles) {
    TempDir dir;
    auto file = dir.path() / "a.wav";
    WavWriter::Save(std::vector<int16_t>(44100), 22050, file);
    auto info = WavWriter::ReadInfo(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 44100u);
    EXPECT_DOUBLE_EQ(info->Seconds(), 2.0);

    auto bytes = FileUtil::ReadBytes(file);
    // The header still promises the full data, so the reader must compare it with the real file
    // length.
    bytes.resize(bytes.size() - 3);  // cut short
    FileUtil::WriteAtomically(file, bytes);
    EXPECT_FALSE(WavWriter::ReadInfo(file));
    FileUtil::WriteAtomically(file, std::string("RIFX not a wave file at all, really not one"));
    EXPECT_FALSE(WavWriter::ReadInfo(file));
    EXPECT_FALSE(WavWriter::ReadInfo(dir.path() / "missing.wav"));
}

TEST(SoundSynthTest, MusicLoopsLastTheirWholeBarsAndEffectsAreNamed) {
    MusicStyle style;
    style.bpm = 120;
    // At 120 beats a minute a beat lasts half a second, so 16 bars of four beats take 32 s.
    style.bars = 16;  // 32 s
    style.progression = {0, 5, 3, 4};
    auto music = SoundSynth::Music(style, 3);
    EXPECT_EQ(music.size(), static_cast<size_t>(32 * SoundSynth::kSampleRate));
    // The second argument picks the variation: the same number repeats the music sample for
    // sample, another one changes it.
    EXPECT_EQ(music, SoundSynth::Music(style, 3));
    EXPECT_NE(music, SoundSynth::Music(style, 4));
    // A loop: the end runs smoothly into the start.
    EXPECT_LT(std::abs(music.back() - music.front()), 2000);

    for (auto& name : SoundSynth::EffectNames()) {
        auto effect = SoundSynth::Effect(name);
        EXPECT_GT(effect.size(), 1000u) << name;
        EXPECT_LT(std::abs(effect.back()), 500) << name;  // fades out, no click at the end
    }
    EXPECT_EQ(SoundSynth::Effect("DODCountdown5s").size(),
              static_cast<size_t>(5 * SoundSynth::kSampleRate));
    EXPECT_THROW(SoundSynth::Effect("no_such_sound"), BakeError);
    // The rest of the style stays valid, so the empty progression is what gets refused.
    style.progression.clear();
    EXPECT_THROW(SoundSynth::Music(style, 1), BakeError);
}

}  // namespace
}  // namespace bake
