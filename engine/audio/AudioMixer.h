#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace engine {

// The mixer groups a source can play through; every group also passes through Master.
enum class AudioMixerGroup { Master, BGM, SFX, Voice };

// Group volumes in decibels, exposed by name: "MasterVolume", "BGMVolume", "SFXVolume",
// "VoiceVolume" (the bare group names work too). 0 dB = full, -80 dB = silent.
class AudioMixer {
public:
    static constexpr float kSilentDb = -80.f;
    static constexpr float kMaxDb = 20.f;

    // Unknown parameters are logged and return false; values are clamped to -80..20 dB.
    bool SetFloat(std::string_view param, float dB);
    bool GetFloat(std::string_view param, float& out) const;
    float volumeDb(AudioMixerGroup group) const { return db_[Index(group)]; }
    void SetVolumeDb(AudioMixerGroup group, float dB);

    // Linear gain of a group including Master.
    float LinearVolume(AudioMixerGroup group) const;

    static float DbToLinear(float dB);
    static float LinearToDb(float linear);
    static std::optional<AudioMixerGroup> GroupFromName(std::string_view name);
    static std::string_view GroupName(AudioMixerGroup group);

private:
    static size_t Index(AudioMixerGroup g) { return static_cast<size_t>(g); }
    static std::optional<AudioMixerGroup> GroupFromParam(std::string_view param);

    std::array<float, 4> db_{0, 0, 0, 0};
};

}  // namespace engine
