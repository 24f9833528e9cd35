#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bake {

// How a looped tune is put together: key, tempo and the colour of its voices.
struct MusicStyle {
    double bpm = 96;
    int rootMidi = 60;  // the key's tonic
    int bars = 16;      // four phrases of four bars
    std::vector<int>
        progression;     // chord roots in scale degrees (0 = tonic), one per bar, repeated
    bool bells = false;  // sleigh-bell shakes on the off-beats
};

// Synthesises the game's sounds from notes: a small sequencer with enveloped voices for the
// music loops and short recipes for the effects. Mono, kSampleRate, deterministic for a seed.
class SoundSynth {
  public:
    static constexpr int kSampleRate = 22050;

    // A seamless loop: notes that ring past the end carry on at the start.
    static std::vector<int16_t> Music(const MusicStyle& style, uint64_t seed);
    // One of EffectNames(); throws BakeError for any other name.
    static std::vector<int16_t> Effect(const std::string& name);
    static const std::vector<std::string>& EffectNames();
    static double LoopSeconds(const MusicStyle& style) { return style.bars * 4 * 60.0 / style.bpm; }
};

}  // namespace bake
