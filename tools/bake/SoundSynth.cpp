/*
 * Computes looping music and short effects as single-channel 16-bit samples. Music and Effect
 * describe sounds as Notes; Mix::Add renders each one through Tone and sums it into a float
 * buffer, and Mix::Finish scales the sum and converts it. Finish has to come after the last Add,
 * since it measures the loudest sample of the whole mix. Music wraps note tails round to the start
 * of the loop, while effects are cut at their set length.
 */
#include "tools/bake/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/bake/BakeError.h"
#include "tools/bake/Rng.h"

namespace bake {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Pad holds its level for the whole note. The other voices die away by themselves, so Mix::Add
// lets them sound past their length.
enum class Voice { Bell, Pluck, Pad, Bass, Click, Buzz, Shaker };

// Notes are written as brace lists by position, so the order of the fields matters to every recipe
// below.
struct Note {
    double start = 0, length = 0.2;  // seconds
    double freq = 440, gain = 0.3;
    Voice voice = Voice::Pluck;
    double glideTo = 0;  // end frequency of a sweep; 0 = none
};

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Sample t seconds into a note, before the release fade.
double Tone(const Note& n, double t, uint64_t& noise) {
    // Progress is capped at 1 because a voice can ring on after its length. A note with glideTo
    // needs a length above zero, as it is the divisor.
    double f = n.glideTo > 0 ? n.freq + (n.glideTo - n.freq) * std::min(1.0, t / n.length) : n.freq;
    double phase = kTau * f * t;
    // Xorshift noise that advances the caller's state, so successive samples differ. The top 53
    // bits fit a double exactly and are scaled to -1 up to just under 1. A state of zero would
    // stay zero.
    auto white = [&] {
        noise ^= noise << 13;
        noise ^= noise >> 7;
        noise ^= noise << 17;
        return static_cast<double>(noise >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    };
    switch (n.voice) {
        // The overtones fade faster than the base tone, so the strike is bright and the tail pure;
        // 3.01 puts the third partial slightly out of tune, as in metal. Here and in the other
        // voices the min() ramp starts the note from zero, which avoids a click.
        case Voice::Bell:
            return (std::sin(phase) + 0.35 * std::sin(2.0 * phase) * std::exp(-t * 6) +
                    0.18 * std::sin(3.01 * phase) * std::exp(-t * 9)) *
                   std::exp(-t * 2.6) * std::min(1.0, t / 0.004);
        case Voice::Pluck:
            return (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase)) *
                   std::exp(-t * 4.5) * std::min(1.0, t / 0.006);
        // No decay here: Mix::Add's release ends the note. A slow 0.3 Hz wobble in the second
        // partial keeps the held tone moving.
        case Voice::Pad:
            return (std::sin(phase) + 0.25 * std::sin(2 * phase + 0.4 * std::sin(kTau * 0.3 * t)) +
                    0.1 * std::sin(3 * phase)) *
                   std::min(1.0, t / 0.35);
        case Voice::Bass:
            return (std::sin(phase) + 0.2 * std::sin(2 * phase)) * std::exp(-t * 2.2) *
                   std::min(1.0, t / 0.01);
        case Voice::Click:
            return std::sin(phase) * std::exp(-t * 40) * std::min(1.0, t / 0.001);
        case Voice::Buzz: {
            double sq = std::sin(phase) > 0 ? 1.0 : -1.0;
            return (0.5 * sq + 0.5 * std::sin(phase)) * std::exp(-t * 7) * std::min(1.0, t / 0.003);
        }
        // Pure noise that ignores the pitch, so the note's freq has no effect.
        case Voice::Shaker:
            return white() * std::exp(-t * 30) * std::min(1.0, t / 0.002) * 0.6;
    }
    // Every voice returns inside the switch; this line gives any other value a defined result.
    return 0;
}

// Float mix buffer; optional wrap-around so a loop's tails land at its start.
class Mix {
  public:
    // The length is fixed here and Add never extends it. A wrapping mix must not be empty, because
    // its size is used as a modulus.
    Mix(double seconds, bool wrap)
        : samples_(static_cast<size_t>(std::lround(seconds * SoundSynth::kSampleRate))),
          wrap_(wrap) {}
    // Adds to what is already there, so notes may overlap freely. Start times must not be
    // negative, since they become buffer indexes.
    void Add(const Note& n) {
        constexpr double kRelease = 0.08;
        double ring = n.voice == Voice::Pad ? n.length : n.length + 1.2;  // decaying voices ring on
        auto first = static_cast<long>(std::lround(n.start * SoundSynth::kSampleRate));
        auto count = static_cast<long>((ring + kRelease) * SoundSynth::kSampleRate);
        // Seeded from the start position, so hits at different times get different noise and a
        // repeated bake gets the same.
        uint64_t noise = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(first + 1);
        auto size = static_cast<long>(samples_.size());
        for (long i = 0; i < count; ++i) {
            long at = first + i;
            if (wrap_)
                at %= size;
            else if (at >= size)
                break;
            double t = static_cast<double>(i) / SoundSynth::kSampleRate;
            // A straight fade over the last 0.08 s. A pluck of 0.2 s rings until 1.4 s, is at half
            // level at 1.44 s and ends at 1.48 s.
            double fade = t > ring ? std::max(0.0, 1.0 - (t - ring) / kRelease) : 1.0;
            samples_[static_cast<size_t>(at)] +=
                static_cast<float>(n.gain * fade * Tone(n, t, noise));
        }
    }
    // Normalised to a comfortable peak, with short fades at the ends of a one-shot.
    std::vector<int16_t> Finish(double peak = 0.8) const {
        // The tiny floor keeps a silent mix from dividing by zero; it simply stays silent.
        float top = 1e-6f;
        for (float s : samples_) top = std::max(top, std::abs(s));
        // Quiet mixes are raised as well as loud ones lowered, so note gains only set the balance
        // within one sound.
        double gain = peak / top;
        std::vector<int16_t> out(samples_.size());
        auto fadeLen = static_cast<size_t>(SoundSynth::kSampleRate * 0.004);
        for (size_t i = 0; i < samples_.size(); ++i) {
            double v = samples_[i] * gain;
            // Effects are usually cut while notes still ring, so the last 4 ms run down towards
            // zero to avoid a click. A loop is left alone, because a fade would be heard as a dip
            // at each repeat.
            if (!wrap_ && i + fadeLen > samples_.size())
                v *= static_cast<double>(samples_.size() - i) / static_cast<double>(fadeLen);
            out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        }
        return out;
    }

  private:
    std::vector<float> samples_;
    bool wrap_;
};

constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

// Scale degree (may be negative or above 6) to a MIDI note in the key.
int Degree(int root, int degree) {
    // Rounds down for negative degrees too, where plain division would round towards zero. Degree
    // -1 gives octave -1 and step 6, so root - 12 + 11, the note just below the root.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int step = degree - octave * 7;
    return root + octave * 12 + kMajor[step];
}

}  // namespace

std::vector<int16_t> SoundSynth::Music(const MusicStyle& style, uint64_t seed) {
    // The empty check also protects the modulo on the progression's size further down.
    if (style.bpm < 40 || style.bpm > 240 || style.bars < 4 || style.progression.empty())
        throw BakeError("music: bad style (bpm 40..240, at least 4 bars and a progression)");
    Rng rng(seed);
    double beat = 60.0 / style.bpm, bar = 4 * beat;
    Mix mix(LoopSeconds(style), true);

    // Two motifs of four bars (eight eighths each) in scale steps relative to the chord; phrase
    // order A A' B A keeps the tune recognisable.
    auto motif = [&] {
        std::vector<std::vector<int>> bars(4);
        // The tune is a random walk kept within -1..6. The pitch moves on during rests too, and
        // rests can fall only on the odd eighths, so the main pulses always sound.
        int pitch = 2;
        for (auto& b : bars)
            for (int e = 0; e < 8; ++e) {
                bool rest = e % 2 == 1 && rng.Chance(0.35);
                pitch = std::clamp(pitch + rng.Int(-2, 2), -1, 6);
                // -100 marks a rest and lies far outside the range of the walk.
                b.push_back(rest ? -100 : pitch);
            }
        bars[3] = {0, -100, 2, -100, 0, -100, -100, -100};  // each phrase comes home
        return bars;
    };
    // Both calls draw from the same generator, so the second motif continues the random sequence
    // instead of repeating the first.
    auto a = motif(), b = motif();
    auto variant = a;
    // Lifts the second half of the second bar by one scale step and keeps its rests. This may give
    // 7, which Degree carries into the next octave.
    for (int e = 4; e < 8; ++e)
        variant[1][static_cast<size_t>(e)] = variant[1][static_cast<size_t>(e)] == -100
                                                 ? -100
                                                 : variant[1][static_cast<size_t>(e)] + 1;
    // Bar m plays row m % 4 of phrase (m / 4) % 4: bar 9 is row 1 of b. The full form takes 16
    // bars, then starts again.
    const std::vector<std::vector<int>>* phrases[] = {&a, &variant, &b, &a};

    for (int m = 0; m < style.bars; ++m) {
        // The progression repeats as often as needed: with four chords, bar 5 uses entry 1.
        int chord = style.progression[static_cast<size_t>(m) % style.progression.size()];
        double t0 = m * bar;
        // Pad chord and bass.
        for (int k : {0, 2, 4})
            mix.Add({t0, bar, Midi(Degree(style.rootMidi - 12, chord + k)), 0.07, Voice::Pad});
        mix.Add({t0, beat * 1.5, Midi(Degree(style.rootMidi - 24, chord)), 0.32, Voice::Bass});
        // The third beat takes the chord's fifth, four scale steps above the root played on the
        // first.
        mix.Add({t0 + 2 * beat, beat * 1.5, Midi(Degree(style.rootMidi - 24, chord + 4)), 0.25,
                 Voice::Bass});
        // Melody on the eighths.
        const auto& phrase = *phrases[(m / 4) % 4];
        const auto& notes = phrase[static_cast<size_t>(m % 4)];
        for (int e = 0; e < 8; ++e) {
            int step = notes[static_cast<size_t>(e)];
            if (step == -100) continue;
            double gain = e % 2 == 0 ? 0.24 : 0.17;
            // Steps count from the bar's chord, so the same motif follows the harmony: step 2 over
            // chord 3 is degree 5 of the key.
            mix.Add({t0 + e * beat / 2, beat / 2, Midi(Degree(style.rootMidi, chord + step)), gain,
                     style.bells ? Voice::Bell : Voice::Pluck});
        }
        // Soft arpeggio an octave up on the off-beats.
        for (int e = 1; e < 8; e += 2)
            mix.Add({t0 + e * beat / 2, beat / 2,
                     Midi(Degree(style.rootMidi + 12, chord + (e / 2 % 3) * 2)), 0.05,
                     Voice::Bell});
        // The shaker is louder on the off-beats (0.22 against 0.12). Its frequency of 1 is only a
        // filler, since that voice does not use it.
        if (style.bells)
            for (int e = 0; e < 8; ++e)
                mix.Add({t0 + e * beat / 2, 0.05, 1, e % 2 ? 0.22 : 0.12, Voice::Shaker});
    }
    // Peaks at 0.7, a little under the 0.8 of the effects.
    return mix.Finish(0.7);
}

// Effect compares these strings exactly, spaces and capitals included, so a name changed here must
// change there too.
const std::vector<std::string>& SoundSynth::EffectNames() {
    static const std::vector<std::string> names = {"fail_click", "OBJ_FIND_1 fix", "OBJ_FIND_2",
                                                   "VICTORY_3",  "DODClickObject", "DODCountdown5s",
                                                   "DODEndgame", "sfx_button_tap"};
    return names;
}

std::vector<int16_t> SoundSynth::Effect(const std::string& name) {
    // Renders a one-shot of the given length whatever its notes would need: the first fail_click
    // note would last 1.5 s but is cut at 0.32 s and faded by Finish.
    auto notes = [](double seconds, std::initializer_list<Note> list) {
        Mix mix(seconds, false);
        for (auto& n : list) mix.Add(n);
        return mix.Finish();
    };
    if (name == "fail_click")  // a dull downward buzz
        return notes(
            0.32, {{0, 0.22, 220, 0.5, Voice::Buzz, 140}, {0.05, 0.2, 165, 0.3, Voice::Buzz, 110}});
    if (name == "OBJ_FIND_1 fix")  // two rising chimes
        return notes(
            0.9, {{0, 0.15, Midi(88), 0.5, Voice::Bell}, {0.09, 0.3, Midi(95), 0.5, Voice::Bell}});
    if (name == "OBJ_FIND_2")  // a quick sparkle
        return notes(1.0, {{0, 0.1, Midi(84), 0.4, Voice::Bell},
                           {0.06, 0.1, Midi(88), 0.4, Voice::Bell},
                           {0.12, 0.1, Midi(91), 0.4, Voice::Bell},
                           {0.18, 0.3, Midi(96), 0.45, Voice::Bell}});
    // Three plucks climb the chord, then the last five notes all start at 0.45 s to form the
    // closing chord over a bass.
    if (name == "VICTORY_3")  // a short fanfare ending on a full chord
        return notes(2.6, {{0, 0.14, Midi(72), 0.4, Voice::Pluck},
                           {0.15, 0.14, Midi(76), 0.4, Voice::Pluck},
                           {0.3, 0.14, Midi(79), 0.4, Voice::Pluck},
                           {0.45, 0.9, Midi(84), 0.45, Voice::Bell},
                           {0.45, 1.2, Midi(60), 0.2, Voice::Pad},
                           {0.45, 1.2, Midi(64), 0.2, Voice::Pad},
                           {0.45, 1.2, Midi(67), 0.2, Voice::Pad},
                           {0.45, 0.9, Midi(48), 0.4, Voice::Bass}});
    if (name == "DODClickObject")  // a bright pop
        return notes(0.18, {{0, 0.08, 700, 0.6, Voice::Click, 1400},
                            {0.01, 0.1, Midi(91), 0.25, Voice::Bell}});
    if (name == "DODCountdown5s") {  // five ticks a second apart, the last one higher
        // Built directly because its notes come from loops. Each tick layers a pitched bell and a
        // short click, and the bell's tail runs on under the next tick.
        Mix mix(5.0, false);
        for (int i = 0; i < 5; ++i)
            mix.Add({i * 1.0, 0.12, i == 4 ? Midi(93) : Midi(86), 0.5, Voice::Bell});
        for (int i = 0; i < 5; ++i) mix.Add({i * 1.0, 0.05, 1500, 0.3, Voice::Click});
        return mix.Finish();
    }
    if (name == "DODEndgame")  // a falling line that settles on the tonic
        return notes(2.2, {{0, 0.2, Midi(79), 0.4, Voice::Pluck},
                           {0.2, 0.2, Midi(76), 0.4, Voice::Pluck},
                           {0.4, 0.2, Midi(72), 0.4, Voice::Pluck},
                           {0.6, 1.0, Midi(67), 0.4, Voice::Bell},
                           {0.6, 1.2, Midi(48), 0.35, Voice::Bass},
                           {0.6, 1.2, Midi(60), 0.15, Voice::Pad}});
    if (name == "sfx_button_tap")  // a soft tick
        return notes(0.1, {{0, 0.04, 1100, 0.5, Voice::Click, 900}});
    // An unknown name stops the bake with an error instead of yielding a silent sound.
    throw BakeError("sounds: no recipe for \"" + name + "\"");
}

}  // namespace bake
