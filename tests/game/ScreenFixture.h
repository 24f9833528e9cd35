#pragma once
#include <any>
#include <string>
#include <vector>

#include "ads/CustomMediation.h"
#include "engine/ui/Button.h"
#include "framework/Manager.h"
#include "tests/ads/FakeAdNetwork.h"
#include "tests/game/PlayFixture.h"

namespace qm::testing {

// The shop and the win screen on the real scene manager, over a full screen "Base" that stands
// for the game screen. The screens they lead to ("GameFind", "StageSelect", "StorySelect",
// "RatePopup") are stubs that note what they were opened with in journal_, as
// "GameFind 1_2", "StageSelect 2", "StorySelect", "RatePopup <text>". Ads come from one
// scripted network, which notes its requests in journal_ too.
class ScreenTest : public PlayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    bool Settled();
    // Opens a stacked screen and runs until it is shown; returns its controller.
    template <typename T>
    T* Open(const std::string& scene, std::any data = {}) {
        const int before = Manager::stackCount();
        Manager::Add(scene, std::move(data));
        EXPECT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == before + 1; }));
        return dynamic_cast<T*>(Manager::TopController());
    }
    // Loads "Base" again: a new play under the next win screen.
    void ReloadBase();
    // Taps the middle of a button on screen through the real input path.
    void TapOn(const engine::Button* button);
    // The active button of that name on the top screen, or null.
    engine::Button* FindButton(const std::string& name);
    // Runs until the journal has `entry` (false if it never comes).
    bool RunUntilNoted(const std::string& entry, int maxFrames = 600);
    bool Noted(const std::string& entry) const;
    // Finishes the top stacked screen (an OK popup) and waits until it has gone.
    void CloseTop();

    FakeAdNetwork& ads() { return *network_; }

    std::vector<std::string> journal_;
    FakeAdNetwork* network_ = nullptr;
};

}  // namespace qm::testing
