#pragma once
#include <cstdint>
#include <string>

#include "app/Options.h"
#include "sdk/AdSourceFactory.h"

namespace qm::app {

// What the ad source is made from: the ads options of the command line, the screen size (the
// house ads pick their picture size by it), the game's seed and the packed assets folder.
// sdk::MakeAdSource(AdSourceSetup(...)) gives the source the SDK stand-in uses.
sdk::AdSourceOptions AdSourceSetup(const Options& options, uint64_t seed, const std::string& packageFolder);

}  // namespace qm::app
