/*
 * Keeps a list of voices, each one a playing clip, and runs them on SDL_mixer channels or on a
 * time counter alone. Both ways of playing fill a Voice and pass it to Start, which gives it an id
 * and, with an open device, a channel. Update then advances the live voices, refreshes their
 * volume and ends those that are over. Ending a voice only marks it, so lookups skip marked
 * entries until Update erases them after its walk.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
}  // namespace

AudioSystem::AudioSystem(bool useDevice) {
    voices_.reserve(kChannels);
    if (!useDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: no audio subsystem ({}); sound is silent", SDL_GetError());
        return;
    }
    // Recorded before the device is opened, so the destructor still shuts the subsystem down when
    // Mix_OpenAudio fails.
    sdlAudioInit_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("audio: cannot open the audio device ({}); sound is silent", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    deviceOpen_ = true;
}

AudioSystem::~AudioSystem() {
    // Channels are halted and clips released while the mixer is still open.
    StopAll();
    if (deviceOpen_) Mix_CloseAudio();
    if (sdlAudioInit_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioSystem* AudioSystem::Current() { return LiveInstance<AudioSystem>::Newest(); }

// Ids count up from 1 and are not reused, so a stale id finds nothing rather than a newer voice,
// and 0 can stand for "no voice".
AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id && !v.ended) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
    for (const auto& v : voices_)
        if (v.id == id && !v.ended) return &v;
    return nullptr;
}

// The source is read at the time of the call, so its volume, mute and group reach sounds already
// playing. A scale of 0.5, a source volume of 0.5 and a group gain of 1 give 0.25.
float AudioSystem::GainOf(const Voice& v) const {
    float gain = v.volume;
    AudioMixerGroup group = v.group;
    if (v.hasSource) {
        const AudioSource* s = v.source.get();
        if (!s || s->mute()) return 0;
        gain *= s->volume();
        group = s->outputGroup();
    }
    return gain * mixer_.LinearVolume(group);
}

AudioSystem::VoiceId AudioSystem::Start(Voice voice) {
    if (!voice.clip) return 0;
    voice.id = nextId_++;
    // A clip without a chunk still becomes a voice; its channel stays -1 and the time counter
    // decides when it ends.
    if (deviceOpen_ && voice.clip->chunk()) {
        const bool loops = voice.hasSource && !voice.oneShot && voice.source && voice.source->loop();
        voice.channel = Mix_PlayChannel(-1, voice.clip->chunk(), loops ? -1 : 0);
        // When all channels are busy nothing is queued: the voice is dropped before it reaches the
        // list.
        if (voice.channel < 0) {
            Log::Warning("audio: no free channel for '{}'", voice.clip->name());
            return 0;
        }
        // A gain of 0.5 becomes 64 of 128. SDL_mixer caps larger values at its maximum, so a boost
        // above 0 dB can only make up for other factors below 1.
        Mix_Volume(voice.channel, static_cast<int>(std::lround(GainOf(voice) * MIX_MAX_VOLUME)));
        // A voice started during a global pause has to wait as well; SetPaused(false) resumes it.
        if (paused_) Mix_Pause(voice.channel);
    }
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

AudioSystem::VoiceId AudioSystem::PlayFromSource(AudioSource& source, std::shared_ptr<AudioClip> clip,
                                                 float volumeScale, bool oneShot) {
    Voice v;
    v.clip = std::move(clip);
    v.hasSource = true;
    v.source = &source;
    v.oneShot = oneShot;
    v.volume = std::clamp(volumeScale, 0.f, 1.f);
    return Start(std::move(v));
}

AudioSystem::VoiceId AudioSystem::PlayOneShot(std::shared_ptr<AudioClip> clip, AudioMixerGroup group, float volume) {
    if (!clip) {
        Log::Error("audio: PlayOneShot without a clip");
        return 0;
    }
    Voice v;
    v.clip = std::move(clip);
    v.group = group;
    v.volume = std::clamp(volume, 0.f, 1.f);
    return Start(std::move(v));
}

void AudioSystem::Release(Voice& v) {
    if (v.channel >= 0 && deviceOpen_) Mix_HaltChannel(v.channel);
    // Forgetting the channel makes a second Release harmless: SDL_mixer may have given that
    // channel to another voice by then.
    v.channel = -1;
    v.ended = true;
}

void AudioSystem::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) Release(*v);
}

void AudioSystem::StopSource(const AudioSource& source) {
    for (auto& v : voices_)
        if (v.hasSource && v.source.get() == &source) Release(v);
}

void AudioSystem::StopAll() {
    for (auto& v : voices_) Release(v);
    voices_.clear();
}

void AudioSystem::SetVoicePaused(VoiceId voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    // During a global pause the channel is already halted, so only the flag changes, and SetPaused
    // reads it on resuming.
    if (v->channel >= 0 && !paused_) paused ? Mix_Pause(v->channel) : Mix_Resume(v->channel);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    for (auto& v : voices_) {
        // A voice paused on its own stays paused when the whole system resumes.
        if (v.channel < 0 || v.paused) continue;
        paused ? Mix_Pause(v.channel) : Mix_Resume(v.channel);
    }
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused && !paused_;
}

bool AudioSystem::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

bool AudioSystem::IsSourcePlaying(const AudioSource& source) const {
    if (paused_) return false;
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return !v.ended && !v.paused && v.hasSource && v.source.get() == &source;
    });
}

float AudioSystem::VoiceTime(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->time : 0.f;
}

size_t AudioSystem::voiceCount() const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; }));
}

void AudioSystem::Update() {
    World* world = World::CurrentOrNull();
    // Without a world the delta is 0: clocks stand still, but volumes are refreshed and finished
    // channels noticed.
    Update(world ? world->time().unscaledDeltaTime() : 0.f);
}

void AudioSystem::Advance(Voice& v, float delta) {
    bool loops = false;
    float pitch = 1;
    if (v.hasSource) {
        const AudioSource* s = v.source.get();
        if (!s) {
            Release(v);  // the source was destroyed
            return;
        }
        loops = !v.oneShot && s->loop();
        pitch = s->pitch();
    }
    // Comes after the source check, so a paused voice whose source is gone still ends.
    if (v.paused || paused_) return;
    v.time += delta * pitch;
    const float length = v.clip->length();
    if (v.channel >= 0) {
        Mix_Volume(v.channel, static_cast<int>(std::lround(GainOf(v) * MIX_MAX_VOLUME)));
        // The device knows best when a sound is over; the time is an estimate.
        if (!Mix_Playing(v.channel)) {
            Release(v);
            return;
        }
        // For a 2 s clip, a time of 2.5 wraps to 0.5 when looping; otherwise it holds at 2 until
        // the channel reports its end.
        if (length > 0 && v.time >= length) v.time = loops ? std::fmod(v.time, length) : length;
        return;
    }
    if (v.time < length) return;
    // A clip of zero length ends here even when set to loop, since fmod by zero would turn the
    // time into NaN.
    if (loops && length > 0)
        v.time = std::fmod(v.time, length);
    else
        Release(v);
}

void AudioSystem::Update(float realDelta) {
    const float delta = realDelta > 0 ? realDelta : 0.f;
    for (auto& v : voices_)
        if (!v.ended) Advance(v, delta);
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

}  // namespace engine
