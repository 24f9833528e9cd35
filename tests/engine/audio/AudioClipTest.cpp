/*
 * Writes small WAV and Ogg files byte by byte, loads them as clips and checks the length, the name
 * and the result for damaged input. The byte builders feed both fixtures: one loads clips without
 * a device, the other opens an audio system and takes a source through play, update and stop.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggVorbisInfo.h"
#include "engine/core/GameObject.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low n bytes of v, lowest first: 300 in two bytes becomes 0x2C, 0x01. n may be at
// most 8, as a shift by 64 bits is undefined.
void PutLE(Bytes& b, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A PCM WAV of silence with the given format.
Bytes MakeWav(int rate, int channels, int bits, int frames) {
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * bits / 8);
    Bytes b{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8 leading bytes: the header is 44 bytes, so 36 of them
    // count, plus the samples.
    PutLE(b, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
    // Size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    PutLE(b, 16, 4);
    PutLE(b, 1, 2);  // PCM
    PutLE(b, static_cast<uint64_t>(channels), 2);
    PutLE(b, static_cast<uint64_t>(rate), 4);
    PutLE(b, static_cast<uint64_t>(rate * channels * bits / 8), 4);
    PutLE(b, static_cast<uint64_t>(channels * bits / 8), 2);
    PutLE(b, static_cast<uint64_t>(bits), 2);
    for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
    PutLE(b, dataBytes, 4);
    // Eight-bit WAV samples are unsigned with silence at 128, while wider ones are signed with
    // silence at 0.
    b.resize(b.size() + dataBytes, bits == 8 ? 128 : 0);
    return b;
}

void AppendOggPage(Bytes& b, uint64_t granule, const Bytes& packet) {
    for (char c : std::string("OggS")) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);  // version
    b.push_back(0);  // header type
    PutLE(b, granule, 8);
    PutLE(b, 7, 4);  // serial
    PutLE(b, 0, 4);  // sequence
    PutLE(b, 0, 4);  // checksum (not read)
    // One segment, whose length is the next byte. The packet must stay below 255 bytes, since 255
    // would mean that it continues in another segment.
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
}

// Just the pages the length is read from: the identification header and a last page.
Bytes MakeOggHeaders(uint32_t rate, uint64_t samples) {
    Bytes id{1, 'v', 'o', 'r', 'b', 'i', 's'};
    PutLE(id, 0, 4);  // version
    id.push_back(2);  // channels
    PutLE(id, rate, 4);
    // The fields so far take 16 bytes; zeros fill the rest of the 30-byte identification header.
    id.resize(30, 0);
    Bytes b;
    AppendOggPage(b, 0, id);
    // A middle page with a different granule: a reader that stopped here would report 1000 /
    // 48000, about 0.02 seconds, instead of using the last page.
    AppendOggPage(b, 1000, Bytes(20, 0));
    AppendOggPage(b, samples, Bytes(20, 0));
    return b;
}

struct AudioClipTest : ::testing::Test {
    testing::TempDir dir;
    testing::LogCapture log;
    std::string Write(const std::string& name, const Bytes& bytes) {
        const auto path = (dir.path() / name).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller loads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(AudioClipTest, WavLengthComesFromTheSampleCount) {
    struct Case {
        int rate, channels, bits, frames;
        float seconds;
    };
    // Length is frames over rate, whatever the channels and bits: 11025 / 44100 gives 0.25.
    const Case cases[] = {{8000, 1, 16, 4000, 0.5f}, {22050, 2, 8, 22050, 1.f}, {44100, 2, 16, 11025, 0.25f}};
    for (const auto& c : cases) {
        auto clip = AudioClip::Load(Write("tone.wav", MakeWav(c.rate, c.channels, c.bits, c.frames)));
        ASSERT_NE(clip, nullptr) << c.rate;
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_NEAR(clip->length(), c.seconds, 1e-4f) << c.rate;
        EXPECT_EQ(clip->chunk(), nullptr);  // no device
    }
}

TEST_F(AudioClipTest, OggLengthComesFromTheLastGranule) {
    // 72000 samples at 48000 per second make 1.5 seconds.
    auto clip = AudioClip::Load(Write("theme.ogg", MakeOggHeaders(48000, 72000)));
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 1.5f, 1e-5f);

    Bytes noRate = MakeOggHeaders(0, 100);
    EXPECT_FALSE(OggVorbisLength(noRate).has_value());
    Bytes truncated = MakeOggHeaders(48000, 100);
    // The first page has 28 bytes before its packet, so 40 bytes keep 12 of the packet and end
    // just before the sample rate.
    truncated.resize(40);
    EXPECT_FALSE(OggVorbisLength(truncated).has_value());
}

TEST_F(AudioClipTest, BadFilesGiveNullAndAnError) {
    EXPECT_EQ(AudioClip::Load((dir.path() / "missing.wav").string()), nullptr);
    EXPECT_EQ(AudioClip::Load(Write("noise.ogg", Bytes(64, 0x5a))), nullptr);
    Bytes cut = MakeWav(8000, 1, 16, 100);
    // Ends inside the format fields, so there is no data chunk at all.
    cut.resize(30);
    EXPECT_EQ(AudioClip::Load(Write("cut.wav", cut)), nullptr);
    EXPECT_EQ(AudioClip::Load(Write("empty.wav", {})), nullptr);
    EXPECT_TRUE(log.Contains("cannot read clip", LogType::Error));
    EXPECT_TRUE(log.Contains("not a WAV or Ogg Vorbis", LogType::Error));
}

// With SDL's dummy driver the real mixer path runs without sound hardware.
struct AudioDeviceTest : testing::HeadlessTest {
    testing::TempDir clips;
};

TEST_F(AudioDeviceTest, DeviceBackendDecodesAndPlaysThroughTheMixer) {
    // Must come before the audio system opens its device. The final 0 keeps a driver already
    // chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioSystem device(true);
    if (!device.deviceOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";
    // Neither the clip nor the source below is handed the device, so it has to be the current one.
    EXPECT_EQ(AudioSystem::Current(), &device);
    const auto path = (clips.path() / "blip.wav").string();
    const Bytes wav = MakeWav(22050, 1, 16, 11025);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                static_cast<std::streamsize>(wav.size()));
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip->chunk(), nullptr);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);

    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    // A fifth of the half-second clip, so the source must still be playing.
    device.Update(0.1f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // No update runs after Stop, so the voice has to be released by Stop itself.
    EXPECT_EQ(device.voiceCount(), 0u);
}

}  // namespace
}  // namespace engine
