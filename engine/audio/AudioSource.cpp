/*
 * Turns a component's play, pause and stop calls into voices on the current AudioSystem, and plays
 * nothing when there is none. Only the voice started by Play is remembered in voice_, so Pause,
 * UnPause and time() concern that one, while Stop and isPlaying match by source and so cover
 * one-shots too.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::SetVolume(float v) { volume_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

void AudioSource::SetPitch(float p) {
    // The negated test also rejects NaN. Zero is accepted and holds the voice's tracked time
    // still.
    if (!(p >= 0) || !std::isfinite(p)) {
        Log::Error("AudioSource on '{}': pitch {} is not usable; using 1", gameObject().name(), p);
        p = 1;
    }
    pitch_ = p;
}

void AudioSource::Play() {
    auto* system = AudioSystem::Current();
    if (!system) return;
    if (!clip_) {
        Log::Error("AudioSource on '{}': Play without a clip", gameObject().name());
        return;
    }
    // The old voice must end before voice_ is overwritten, or it would play on with no handle to
    // pause it. On a first Play the id is 0, which matches no voice.
    system->Stop(voice_);
    voice_ = system->PlayFromSource(*this, clip_, 1, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    auto* system = AudioSystem::Current();
    if (!system) return;
    if (!clip) {
        Log::Error("AudioSource on '{}': PlayOneShot without a clip", gameObject().name());
        return;
    }
    system->PlayFromSource(*this, std::move(clip), volumeScale, true);
}

void AudioSource::Stop() {
    if (auto* system = AudioSystem::Current()) system->StopSource(*this);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (auto* system = AudioSystem::Current()) system->SetVoicePaused(voice_, true);
}

void AudioSource::UnPause() {
    if (auto* system = AudioSystem::Current()) system->SetVoicePaused(voice_, false);
}

bool AudioSource::isPlaying() const {
    auto* system = AudioSystem::Current();
    return system && system->IsSourcePlaying(*this);
}

float AudioSource::time() const {
    auto* system = AudioSystem::Current();
    return system ? system->VoiceTime(voice_) : 0.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
