#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/LiveInstance.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;

// The audio device (SDL_mixer, one channel per playing voice) or, when there is no device
// or none was asked for, a silent backend that tracks the same state: what plays, for how
// long, and when it ends. Update() advances every voice by real time. The newest system is
// the current one (one per engine).
class AudioSystem {
public:
    using VoiceId = uint64_t;

    explicit AudioSystem(bool useDevice);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    bool deviceOpen() const { return deviceOpen_; }
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    // Advances by the current world's unscaled frame time.
    void Update();
    void Update(float realDelta);

    // A voice that follows its source's volume, pitch, mute, loop and group each frame and
    // stops when the source goes. Returns 0 when nothing could play.
    VoiceId PlayFromSource(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot);
    // A one-shot that belongs to no source (interface clicks and the like).
    VoiceId PlayOneShot(std::shared_ptr<AudioClip> clip, AudioMixerGroup group, float volume = 1);

    void Stop(VoiceId voice);
    void StopSource(const AudioSource& source);
    void StopAll();
    void SetVoicePaused(VoiceId voice, bool paused);
    // Pauses everything, e.g. while the application is in the background.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    bool IsPlaying(VoiceId voice) const;  // started, not paused, not ended
    bool IsPaused(VoiceId voice) const;
    bool IsSourcePlaying(const AudioSource& source) const;
    float VoiceTime(VoiceId voice) const;
    // Voices still playing or paused.
    size_t voiceCount() const;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        bool hasSource = false;
        Ref<AudioSource> source;
        bool oneShot = true;
        float volume = 1;  // the one-shot scale, or the whole volume without a source
        AudioMixerGroup group = AudioMixerGroup::SFX;
        float time = 0;
        bool paused = false;
        bool ended = false;
        int channel = -1;
    };
    VoiceId Start(Voice voice);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    float GainOf(const Voice& v) const;
    void Advance(Voice& v, float delta);
    void Release(Voice& v);

    AudioMixer mixer_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool deviceOpen_ = false;
    bool sdlAudioInit_ = false;
    bool paused_ = false;
    LiveInstance<AudioSystem> live_{this};
};

}  // namespace engine
