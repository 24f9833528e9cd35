#pragma once
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {
class AudioClip;

// Plays clips on the current AudioSystem. Volume, pitch, mute and group changes apply to what
// is already playing; disabling or destroying the source stops it.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // playback rate; only the silent backend follows it exactly
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool mute() const { return mute_; }
    void SetMute(bool on) { mute_ = on; }
    AudioMixerGroup outputGroup() const { return outputGroup_; }
    void SetOutputGroup(AudioMixerGroup group) { outputGroup_ = group; }
    bool playOnAwake = false;

    // Plays the clip from the start (restarting it if it was playing).
    void Play();
    // Plays a clip over whatever is playing, once, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is playing (paused counts as not playing).
    bool isPlaying() const;
    // Seconds into the clip (0 when it is not playing).
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    AudioMixerGroup outputGroup_ = AudioMixerGroup::SFX;
    AudioSystem::VoiceId voice_ = 0;
};

}  // namespace engine
