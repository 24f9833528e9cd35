/*
 * Plays music and effects through child audio sources and keeps the volume levels in the current
 * engine's context. The static volume calls work before an AudioManager exists: a level is read
 * from the preferences on demand, held in the shared state, and applied to the channels once Awake
 * has made them. Awake therefore registers the instance, builds the channels and then applies the
 * volumes, in that order. Music is loaded on each change of track, while effects are cached by
 * name. Changed volumes last beyond the run only after Save.
 */
#include "services/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Templates.h"
#include "services/ThemePaths.h"

namespace qm {

namespace {

// Volumes and the instance, in the current engine's context: read from that engine's
// preferences, and gone with it. -1 = not read yet.
struct AudioState {
    float bgmVolume = -1;
    float sfxVolume = -1;
    float voiceVolume = -1;
    float bgmVolumeScale = 1;
    float bgmMixerDb = 0;
    float sfxMixerDb = 0;
    engine::Ref<AudioManager> instance;
};

// Looked up on each call, so after a change of engine the state is that of the new one.
AudioState& State() { return engine::Engine::Current().context<AudioState>(); }

// A volume from the settings or from storage: NaN takes the default, the rest is held in 0..1.
float SaneVolume(float value, const char* what) {
    // NaN has to be caught first: it fails both comparisons below, and clamp would hand it back
    // unchanged.
    if (std::isnan(value)) {
        engine::Log::Error("AudioManager: {} is not a number; using 1", what);
        return 1;
    }
    if (value < 0 || value > 1) engine::Log::Warning("AudioManager: {} {} held to 0..1", what, value);
    return std::clamp(value, 0.f, 1.f);
}

float ReadVolume(const char* key, float fallback) {
    return SaneVolume(engine::Engine::Current().prefs().GetFloat(key, fallback), key);
}

// The service outlives scene loads together with the template it came in.
void MarkRootPersistent(engine::GameObject& object) {
    engine::GameObject* root = &object;
    while (root->parent()) root = root->parent();
    root->MarkPersistent();
}

void SetMixer(const char* param, float dB) { engine::Engine::Current().audio().mixer().SetFloat(param, dB); }

}  // namespace

// Tries the live instance, then the template, then a bare object. The result is read from the
// shared state rather than from the new pointer, because Awake is what registers it.
AudioManager& AudioManager::Instance() {
    if (auto* live = InstanceIfAlive()) return *live;
    auto& engine = engine::Engine::Current();
    AudioManager* made = nullptr;
    std::string templatePath(ThemePaths::kAudioManagerTemplate);
    if (engine.templates().Has(templatePath)) {
        if (auto* object = engine.templates().Instantiate(templatePath))
            made = object->GetComponentInChildren<AudioManager>(true);
        if (!made) engine::Log::Error("Template {} made no AudioManager; using a bare one", templatePath);
    }
    if (!made) made = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    // Awake has registered it unless its object was made inactive.
    if (!State().instance) made->Awake();
    return *State().instance;
}

AudioManager* AudioManager::InstanceIfAlive() {
    auto* live = State().instance.get();
    // An instance waiting to be destroyed counts as gone, so a replacement can register before the
    // old one has left.
    return live && !live->IsDestroyRequested() ? live : nullptr;
}

AudioManager* AudioManager::Live() { return InstanceIfAlive(); }

void AudioManager::ResetForTests() { engine::Engine::ResetCurrentContext<AudioState>(); }

void AudioManager::Awake() {
    // Instance may call Awake by hand on an inactive object; this flag makes a later call
    // harmless, so the channels and volumes are set up once.
    if (registered_) return;
    if (auto* live = InstanceIfAlive(); live && live != this) {
        engine::Log::Warning("A second AudioManager was created; destroying it");
        engine::GameObject::Destroy(this);
        return;
    }
    registered_ = true;
    State().instance = this;
    MarkRootPersistent(gameObject());
    // Channels must exist before InitVolume, which sets the music and voice levels on them through
    // the registered instance.
    MakeChannels();
    InitVolume();
}

void AudioManager::OnDestroy() {
    // A rejected duplicate also comes through here, and must not unregister the instance that is
    // still in use.
    if (State().instance.get() == this) State().instance.reset();
}

void AudioManager::MakeChannels() {
    auto make = [this](const char* name, engine::AudioMixerGroup group, bool loop) {
        auto* object = engine::GameObject::Create(name, &gameObject());
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetOutputGroup(group);
        source->SetLoop(loop);
        return source;
    };
    // A channel that is already set is kept; only the music channel loops from the start.
    if (!m_BgmSource) m_BgmSource = make("BgmSource", engine::AudioMixerGroup::BGM, true);
    if (!m_SfxSource) m_SfxSource = make("SfxSource", engine::AudioMixerGroup::SFX, false);
    if (!m_VoiceSource) m_VoiceSource = make("VoiceSource", engine::AudioMixerGroup::Voice, false);
}

// Through the getters: a volume set before the instance existed must not be read over.
void AudioManager::InitVolume() {
    SetBgmVolume(BgmVolume());
    SetSfxVolume(SfxVolume());
    SetVoiceVolume(VoiceVolume());
}

void AudioManager::ForgetVolumes() {
    // The negative mark makes the next getter read the preferences again. The voice volume keeps
    // its current value.
    State().bgmVolume = -1;
    State().sfxVolume = -1;
}

// The floor of 0.001 keeps the logarithm finite at level 0. A level of 0.5 gives about -13.9.
float AudioManager::PercentToMixerVolume(float level) { return 20.f * std::log(std::max(0.001f, level)); }

float AudioManager::BgmVolume() {
    // The value read goes through the setter, so a first read also applies the volume. The setter
    // stores something in 0..1, which ends the negative mark and stops further reads.
    if (State().bgmVolume < 0) SetBgmVolume(ReadVolume(kBgmVolumeKey, DefaultBgmVolume));
    return State().bgmVolume;
}

void AudioManager::SetBgmVolume(float value) {
    auto& state = State();
    state.bgmVolume = SaneVolume(value, "music volume");
    // Without a live instance the level is still stored and sent to the mixer; InitVolume brings
    // it to the channel later. The scale affects the channel alone: volume 0.5 with scale 0.5 sets
    // the channel to 0.25 and the mixer to about -13.9 dB.
    if (auto* self = Live(); self && self->m_BgmSource)
        self->m_BgmSource->SetVolume(DefaultBgmVolumeScale * state.bgmVolume * state.bgmVolumeScale);
    state.bgmMixerDb = PercentToMixerVolume(state.bgmVolume);
    SetMixer(kBgmMixerParam, state.bgmMixerDb);
}

float AudioManager::SfxVolume() {
    if (State().sfxVolume < 0) SetSfxVolume(ReadVolume(kSfxVolumeKey, DefaultSfxVolume));
    return State().sfxVolume;
}

void AudioManager::SetSfxVolume(float value) {
    auto& state = State();
    state.sfxVolume = SaneVolume(value, "effects volume");
    state.sfxMixerDb = PercentToMixerVolume(state.sfxVolume);
    // The effects channel is left alone here, since PlaySfx sets its volume for each sound.
    SetMixer(kSfxMixerParam, state.sfxMixerDb);
}

float AudioManager::VoiceVolume() {
    if (State().voiceVolume < 0) SetVoiceVolume(ReadVolume(kVoiceVolumeKey, DefaultVoiceVolume));
    return State().voiceVolume;
}

void AudioManager::SetVoiceVolume(float value) {
    auto& state = State();
    state.voiceVolume = SaneVolume(value, "voice volume");
    // Voice has no mixer parameter here, so its level acts through the channel alone.
    if (auto* self = Live(); self && self->m_VoiceSource)
        self->m_VoiceSource->SetVolume(DefaultVoiceVolumeScale * state.voiceVolume);
}

float AudioManager::bgmVolumeScale() { return State().bgmVolumeScale; }

void AudioManager::SetBgmVolumeScale(float scale) {
    // There is no upper limit: scale 2 at volume 0.8 asks the channel for 1.6. NaN counts as 1 and
    // negative values as 0.
    State().bgmVolumeScale = std::isnan(scale) ? 1.f : std::max(0.f, scale);
    // Setting the unchanged volume again is what carries the new scale to the channel.
    SetBgmVolume(BgmVolume());
}

float AudioManager::bgmMixerDb() { return State().bgmMixerDb; }
float AudioManager::sfxMixerDb() { return State().sfxMixerDb; }

void AudioManager::Save() {
    auto& prefs = engine::Engine::Current().prefs();
    // The getters load a volume not read yet, so the -1 mark does not reach the preferences.
    prefs.SetFloat(kBgmVolumeKey, BgmVolume());
    prefs.SetFloat(kSfxVolumeKey, SfxVolume());
    prefs.SetFloat(kVoiceVolumeKey, VoiceVolume());
    if (!prefs.Save()) engine::Log::Error("AudioManager: the volumes could not be saved");
}

void AudioManager::PlayBgm(const std::string& audioName, float /*volumeScale*/) {
    auto* source = m_BgmSource.get();
    if (!source) return;
    if (const auto& clip = source->clip(); clip && clip->name() == audioName) {
        if (!source->isPlaying()) {
            // UnPause comes first so that paused music goes on from where it was; Play is for
            // music that was stopped.
            source->UnPause();
            if (!source->isPlaying()) source->Play();
        }
        return;
    }
    source->Stop();
    // Cleared before the load, so that after a failed one the old track's name no longer matches
    // and asking for it loads it again.
    source->SetClip(nullptr);
    auto clip = engine::Engine::Current().resources().LoadClip(ThemePaths::Join(m_BgmPath, audioName));
    if (!clip) {
        engine::Log::Error("AudioManager: no music \"{}\" in {}", audioName, m_BgmPath);
        return;
    }
    source->SetClip(std::move(clip));
    source->SetVolume(DefaultBgmVolumeScale * BgmVolume() * bgmVolumeScale());
    source->Play();
}

void AudioManager::StopBgm(bool clearClip) {
    auto* source = m_BgmSource.get();
    if (!source) return;
    if (source->isPlaying()) source->Stop();
    // If the clip is kept, PlayBgm with the same name restarts it without loading it again.
    if (clearClip) source->SetClip(nullptr);
}

void AudioManager::SetPauseBgm(bool paused) {
    // The flag is recorded even when there is no music channel to pause.
    m_PauseBgm = paused;
    auto* source = m_BgmSource.get();
    if (!source) return;
    if (paused) source->Pause();
    else source->UnPause();
}

std::shared_ptr<engine::AudioClip> AudioManager::CachedSfx(const std::string& audioName) {
    if (auto it = m_AudioDict.find(audioName); it != m_AudioDict.end()) return it->second;
    auto clip = engine::Engine::Current().resources().LoadClip(ThemePaths::Join(m_SfxPath, audioName));
    // A miss is remembered too, so a missing effect is reported once rather than on every tap.
    if (!clip) engine::Log::Error("AudioManager: no sound effect \"{}\" in {}", audioName, m_SfxPath);
    // Entries are not dropped by this class, so a clip stays loaded as long as the manager, and a
    // file that appears after a miss is not picked up.
    m_AudioDict[audioName] = clip;
    return clip;
}

void AudioManager::PlaySfx(const std::string& audioName, float volumeScale, bool oneShot, bool isLoop) {
    auto* source = m_SfxSource.get();
    if (!source) return;
    auto clip = CachedSfx(audioName);
    if (!clip) return;
    source->SetVolume(DefaultSfxVolumeScale * volumeScale);
    // A one-shot leaves the channel's clip and loop setting as they are. The other branch replaces
    // the clip and writes the loop setting each time, so a looping effect does not pass its
    // looping on to the next.
    if (oneShot) {
        source->PlayOneShot(std::move(clip), volumeScale);
    } else {
        source->SetLoop(isLoop);
        source->SetClip(std::move(clip));
        source->Play();
    }
}

void AudioManager::PlaySfx(const std::vector<std::string>& audioNames, float volumeScale) {
    if (audioNames.empty()) {
        engine::Log::Error("AudioManager: PlaySfx was given no effect names");
        return;
    }
    // The empty list is turned away above because there would be no valid index to pick.
    const size_t pick = engine::Engine::Current().random().Index(audioNames.size());
    PlaySfx(audioNames[pick], volumeScale, true, false);
}

void AudioManager::PlayButtonTapSfx() { PlaySfx(m_ButtonTapSfx, 1, true, false); }

float AudioManager::GetLength(const std::string& audioName) const {
    auto it = m_AudioDict.find(audioName);
    // Looks only in the effects cache and loads nothing, so a length is known once PlaySfx has
    // asked for that name. A remembered miss is a null pointer, hence the second test.
    return it != m_AudioDict.end() && it->second ? it->second->length() : 0.f;
}

}  // namespace qm
