#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace qm {

// The game's one audio service: background music and effects by clip name, and the three
// stored volumes (music, effects, voice) applied to the channels and to the mixer groups
// "BGM" and "SFX". One persistent instance; a second one destroys itself.
//
//   AudioManager::Instance().PlayBgm("THEME_MUSIC_1");
//   AudioManager::Instance().PlaySfx("OBJ_FIND_2");
//   AudioManager::SetBgmVolume(0.5f); AudioManager::Save();
class AudioManager : public engine::Component {
public:
    static constexpr float DefaultBgmVolume = 1, DefaultSfxVolume = 1, DefaultVoiceVolume = 1;
    static constexpr float DefaultBgmVolumeScale = 1, DefaultSfxVolumeScale = 1, DefaultVoiceVolumeScale = 1;
    static constexpr const char* kBgmVolumeKey = "BGM_VOLUME";
    static constexpr const char* kSfxVolumeKey = "SFX_VOLUME";
    static constexpr const char* kVoiceVolumeKey = "VOICE_VOLUME";
    static constexpr const char* kBgmMixerParam = "BGM";
    static constexpr const char* kSfxMixerParam = "SFX";

    // The live instance; created from the template "AudioManager" (or a bare persistent object
    // when no template is registered) on first use.
    static AudioManager& Instance();
    static AudioManager* InstanceIfAlive();

    // Volumes 0..1, read from the preferences on first use (1 when nothing is stored). Setting
    // one applies it at once; only Save() writes them back.
    static float BgmVolume();
    static void SetBgmVolume(float value);
    static float SfxVolume();
    static void SetSfxVolume(float value);
    static float VoiceVolume();
    static void SetVoiceVolume(float value);
    static float bgmVolumeScale();
    static void SetBgmVolumeScale(float scale);
    // 20 x ln(max(0.001, level)): 1 -> 0 dB, 0 -> about -138.2 (the mixer itself stops at -80).
    static float PercentToMixerVolume(float level);
    // Marks the music and effect volumes as not read, so that the next read (InitVolume) takes
    // them from the saved settings again.
    static void ForgetVolumes();
    // Writes the three volumes under "BGM_VOLUME", "SFX_VOLUME", "VOICE_VOLUME" and saves.
    static void Save();

    // Same name as the music's clip: resumes it if it is not playing, else nothing. Otherwise
    // stops the music and plays "Sounds/Bgm/{audioName}" (a missing clip is logged and leaves
    // the music silent). The music always plays at scale 1: its level is BgmVolume.
    void PlayBgm(const std::string& audioName, float volumeScale = 1);
    void StopBgm(bool clearClip);
    bool pauseBgm() const { return m_PauseBgm; }
    void SetPauseBgm(bool paused);

    // Plays "Sounds/Sfx/{audioName}" (cached by name): as a one-shot over the effects channel,
    // or as the channel's own clip, looping when asked. A missing clip is logged, nothing plays.
    void PlaySfx(const std::string& audioName, float volumeScale = 1, bool oneShot = true, bool isLoop = false);
    // One of the names, chosen uniformly by the engine's generator, as a one-shot.
    void PlaySfx(const std::vector<std::string>& audioNames, float volumeScale = 1);
    void PlayButtonTapSfx();
    // Seconds of a cached effect clip; 0 when it is not cached (or could not be loaded).
    float GetLength(const std::string& audioName) const;
    // Reads and applies the three volumes; run when the instance starts.
    void InitVolume();

    engine::AudioSource* bgmSource() const { return m_BgmSource.get(); }
    engine::AudioSource* sfxSource() const { return m_SfxSource.get(); }
    engine::AudioSource* voiceSource() const { return m_VoiceSource.get(); }
    // The decibels last sent to the mixer groups, before the mixer's own clamp.
    static float bgmMixerDb();
    static float sfxMixerDb();

    std::string m_BgmPath = "Sounds/Bgm";
    std::string m_SfxPath = "Sounds/Sfx";
    std::string m_VoicePath = "Sounds/Voice";
    std::string m_ButtonTapSfx = "sfx_button_tap";

    // Forgets the instance and the volumes read so far.
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;

private:
    static AudioManager* Live();
    void MakeChannels();
    std::shared_ptr<engine::AudioClip> CachedSfx(const std::string& audioName);

    engine::Ref<engine::AudioSource> m_BgmSource;
    engine::Ref<engine::AudioSource> m_SfxSource;
    engine::Ref<engine::AudioSource> m_VoiceSource;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> m_AudioDict;
    bool m_PauseBgm = false;
    bool registered_ = false;
};

}  // namespace qm
