#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/LoadingScreenRandom.h"
#include "tests/support/LogicOnlyConfig.h"

namespace qm::testing {
namespace {

// One run of the game's random choices: a fresh engine with the given seed shows the random
// loading screen a number of times; the display groups it picked, in order.
std::vector<std::string> LoadingScreenPicks(uint64_t seed) {
    engine::testing::TempDir dir;
    engine::Engine engine(engine::testing::LogicOnlyConfig(dir, seed));
    auto* object = engine::GameObject::Create("Random");
    auto* screen = object->AddComponent<LoadingScreenRandom>();
    for (int i = 0; i < 6; ++i)
        screen->AddDisplayGroup(engine::GameObject::Create("Group" + std::to_string(i), object));
    std::vector<std::string> picks;
    for (int i = 0; i < 16; ++i) {
        screen->Show();
        picks.push_back(screen->currentGroup() ? screen->currentGroup()->name() : "none");
    }
    return picks;
}

TEST(SeededChoicesTest, TwoRunsWithTheSameSeedMakeTheSameChoices) {
    for (uint64_t seed : {0ull, 1ull, 20261224ull}) {
        EXPECT_EQ(LoadingScreenPicks(seed), LoadingScreenPicks(seed)) << "seed " << seed;
    }
    EXPECT_NE(LoadingScreenPicks(1), LoadingScreenPicks(2));
}

// The seed decides the picks the same way with every standard library: a run recorded
// with one build replays with another.
TEST(SeededChoicesTest, TheChoicesOfASeedArePinned) {
    const std::vector<std::string> picks = LoadingScreenPicks(42);
    EXPECT_EQ(std::vector<std::string>(picks.begin(), picks.begin() + 3),
              (std::vector<std::string>{"Group1", "Group1", "Group0"}));
}

}  // namespace
}  // namespace qm::testing
