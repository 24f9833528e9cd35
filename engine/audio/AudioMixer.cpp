/*
 * Keeps one decibel level per mixer group and converts between levels, linear gains and parameter
 * names. A name resolves to a group, whose number indexes the level array, so setting by name or
 * by group ends in the same clamped slot. Gains are worked out anew on each query, so a change to
 * Master shows in the next reading of every group.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Must keep the order of the AudioMixerGroup enumerators, since a position found here is cast
// straight to the enum.
constexpr std::array<std::string_view, 4> kNames = {"Master", "BGM", "SFX", "Voice"};
constexpr std::string_view kSuffix = "Volume";
}  // namespace

float AudioMixer::DbToLinear(float dB) {
    if (!(dB > kSilentDb)) return 0.f;  // NaN is silent too
    // 20 dB is a factor of ten: 0 dB gives 1, -20 dB gives 0.1.
    return std::pow(10.f, dB / 20.f);
}

float AudioMixer::LinearToDb(float linear) {
    if (!(linear > 0.0001f)) return kSilentDb;
    return std::max(kSilentDb, 20.f * std::log10(linear));
}

std::optional<AudioMixerGroup> AudioMixer::GroupFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<AudioMixerGroup>(i);
    return std::nullopt;
}

std::string_view AudioMixer::GroupName(AudioMixerGroup group) { return kNames[Index(group)]; }

std::optional<AudioMixerGroup> AudioMixer::GroupFromParam(std::string_view param) {
    // "BGMVolume" becomes "BGM"; the strict size test keeps a bare "Volume" from shrinking to an
    // empty name.
    if (param.size() > kSuffix.size() && param.ends_with(kSuffix)) param.remove_suffix(kSuffix.size());
    return GroupFromName(param);
}

void AudioMixer::SetVolumeDb(AudioMixerGroup group, float dB) {
    db_[Index(group)] = std::isnan(dB) ? kSilentDb : std::clamp(dB, kSilentDb, kMaxDb);
}

bool AudioMixer::SetFloat(std::string_view param, float dB) {
    auto group = GroupFromParam(param);
    if (!group) {
        Log::Error("audio mixer: no exposed parameter '{}'", param);
        return false;
    }
    SetVolumeDb(*group, dB);
    return true;
}

bool AudioMixer::GetFloat(std::string_view param, float& out) const {
    auto group = GroupFromParam(param);
    if (!group) return false;
    out = db_[Index(*group)];
    return true;
}

float AudioMixer::LinearVolume(AudioMixerGroup group) const {
    const float master = DbToLinear(db_[Index(AudioMixerGroup::Master)]);
    if (group == AudioMixerGroup::Master) return master;
    return master * DbToLinear(db_[Index(group)]);
}

}  // namespace engine
