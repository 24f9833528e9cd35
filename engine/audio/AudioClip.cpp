/*
 * Loads a sound file and works out how long it plays. With the audio device open, the mixer
 * decodes the file and the clip owns the resulting chunk; with it closed, only the length is read
 * from the WAV or Ogg Vorbis data and chunk() stays null. Load logs each failure and returns null.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/OggVorbisInfo.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// One frame is a sample for every channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes.
int BytesPerFrame(SDL_AudioFormat format, int channels) {
    return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

std::optional<float> WavLength(std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw, on failure too, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) return std::nullopt;
    SDL_FreeWAV(buffer);
    const int frame = BytesPerFrame(wavFormat.format, wavFormat.channels);
    if (frame <= 0 || wavFormat.freq <= 0) return std::nullopt;
    // Whole frames over the rate: 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames, or 1
    // second.
    return static_cast<float>(static_cast<double>(length / static_cast<Uint32>(frame)) / wavFormat.freq);
}

// Far beyond any music track the game ships.
constexpr size_t kMaxClipBytes = size_t{64} << 20;

}  // namespace

void AudioClip::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

// A negative length becomes 0.
AudioClip::AudioClip(std::string name, float seconds) : name_(std::move(name)), length_(seconds < 0 ? 0 : seconds) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float seconds) {
    return std::make_shared<AudioClip>(std::move(name), seconds);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file) {
    const Files::ReadResult read = Files::ReadFile(file, kMaxClipBytes);
    if (!read.ok() || read.bytes.empty()) {
        Log::Error("audio: cannot read clip '{}': {}", file, read.ok() ? "empty" : read.Describe());
        return nullptr;
    }
    std::vector<uint8_t> bytes(read.bytes.begin(), read.bytes.end());
    const std::string name = std::filesystem::path(file).stem().string();

    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
        // The device is open: let the mixer decode into its own format.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            Log::Error("audio: cannot decode clip '{}': {}", file, Mix_GetError());
            return nullptr;
        }
        const int frame = BytesPerFrame(format, channels);
        // alen counts bytes after conversion to the device's format, so the frame size and rate
        // come from Mix_QuerySpec, not from the file.
        const float seconds = frame > 0 && freq > 0 ? static_cast<float>(chunk->alen / frame) / freq : 0.f;
        auto clip = std::make_shared<AudioClip>(name, seconds);
        // From here the clip frees the chunk, through ChunkDeleter.
        clip->chunk_.reset(chunk);
        return clip;
    }

    std::optional<float> seconds;
    // The size check keeps memcmp inside the buffer for files under 4 bytes. Data without the RIFF
    // mark is tried as Ogg Vorbis.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        seconds = WavLength(bytes);
    } else if (auto ogg = OggVorbisLength(bytes)) {
        seconds = static_cast<float>(*ogg);
    }
    if (!seconds) {
        Log::Error("audio: clip '{}' is not a WAV or Ogg Vorbis file we can read", file);
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, *seconds);
}

}  // namespace engine
