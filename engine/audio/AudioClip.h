#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

// A decoded sound (WAV or OGG). With an open audio device it holds the mixer's chunk; in
// the silent backend only its length. Either way length() is the decoded duration.
class AudioClip {
public:
    // Null (with a logged error) when the file is missing or not a sound we can read.
    static std::shared_ptr<AudioClip> Load(const std::string& file);
    // A clip with a length but no samples, for the silent backend and tests.
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, float seconds);

    AudioClip(std::string name, float seconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    AudioClip(AudioClip&&) noexcept = default;
    AudioClip& operator=(AudioClip&&) noexcept = default;

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    // The mixer chunk, or null when the device is not open.
    Mix_Chunk* chunk() const { return chunk_.get(); }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    std::string name_;
    float length_ = 0;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk_;
};

}  // namespace engine
