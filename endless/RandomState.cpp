/*
 * Handles a field's seed from choice to file. ChooseSeed picks it, Apply seeds the generator and
 * reports it, and Save writes it out; since Apply resets the generator, it must come before the
 * field's random draws.
 */
#include "endless/RandomState.h"

#include <fmt/format.h>

#include "analytics/FirebaseManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Files.h"

namespace qm {

int RandomState::ChooseSeed(int authored, engine::Random& random) {
    if (authored != 0) return authored;
    // 31 bits, never 0: 0 means "not chosen yet" in the stage's field.
    const auto drawn = static_cast<int>(random.Next() >> 33);
    return drawn == 0 ? 1 : drawn;
}

void RandomState::Apply(int seed, engine::Random& random) {
    // Widening through int64_t keeps the sign: -1 becomes 64 set bits, the same on each run.
    random.Seed(static_cast<uint64_t>(static_cast<int64_t>(seed)));
    engine::Log::Info("Endless field seed {}", seed);
    FirebaseManager::LogCrashlytics(std::to_string(seed));
}

std::string RandomState::Text(int seed) { return fmt::format("{0} ", seed); }

bool RandomState::Save(const std::string& dataFolder, int seed) {
    const std::string path = dataFolder + kFileName;
    std::string why;
    if (engine::Files::WriteFileAtomic(path, Text(seed), &why)) return true;
    engine::Log::Error("Endless field seed {} could not be saved to {} ({}); the run goes on", seed, path, why);
    return false;
}

}  // namespace qm
