#pragma once
#include <string>

namespace engine {
class Random;
}

namespace qm {

// The seed of an endless field: chosen, announced and kept in "/RandomState.txt" in the data
// folder, so that a field can be told apart and rebuilt from it.
class RandomState {
public:
    static constexpr const char* kFileName = "/RandomState.txt";

    // The authored seed when it is not 0; else one drawn from the engine's generator, so that
    // `--seed` decides every field of a session and each new run still gets a new one.
    static int ChooseSeed(int authored, engine::Random& random);
    // Seeds the generator with the seed and writes the seed to the log and the crash report.
    static void Apply(int seed, engine::Random& random);
    // The file's text: the decimal digits and one space.
    static std::string Text(int seed);
    // Overwrites the file in `dataFolder`. A failure is logged (the seed is in the log
    // already) and reported as false; the field is built all the same.
    static bool Save(const std::string& dataFolder, int seed);
};

}  // namespace qm
