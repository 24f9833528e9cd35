#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/CommonFunctions.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/LoadingScreenRandom.h"
#include "tests/support/LogicOnlyConfig.h"

namespace qm::testing {
namespace {

// One run of the game's random choices: a fresh engine with the given seed shows the random
// loading screen a number of times and shuffles a list with the shared helper; the display
// groups it picked, in order, then the shuffled list.
std::vector<std::string> Choices(uint64_t seed) {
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
    std::vector<std::string> deck{"a", "b", "c", "d", "e", "f", "g", "h"};
    CommonFunctions::Shuffle(deck);
    picks.insert(picks.end(), deck.begin(), deck.end());
    return picks;
}

TEST(SeededChoicesTest, TwoRunsWithTheSameSeedMakeTheSameChoices) {
    for (uint64_t seed : {0ull, 1ull, 20261224ull}) {
        EXPECT_EQ(Choices(seed), Choices(seed)) << "seed " << seed;
    }
    EXPECT_NE(Choices(1), Choices(2));
}

// The seed decides the picks the same way with every standard library: a run recorded
// with one build replays with another.
TEST(SeededChoicesTest, TheChoicesOfASeedArePinned) {
    const std::vector<std::string> picks = Choices(42);
    EXPECT_EQ(std::vector<std::string>(picks.begin(), picks.begin() + 3),
              (std::vector<std::string>{"Group1", "Group1", "Group0"}));
}

}  // namespace
}  // namespace qm::testing
