#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace qm {

// One hint a day for free, else one for a rewarded ad: shows the free button while today's free
// hint is there and the rewarded one otherwise. A hint is granted with the message popup; an ad
// that was not watched to the end grants nothing. A free hint taken through another control counts
// for this one too. Event names left empty are not logged.
class FreeHintButton : public engine::Component {
public:
    static constexpr const char* kFreeButtonName = "FreeHint";
    static constexpr const char* kRewardButtonName = "AdRewardHint";
    static constexpr const char* kHintGrantedKey = "You got {0} free hint";

    struct EventNames {
        std::string freeHintTap;
        std::string rewardHintTap;
        std::string rewardHintAcquire;
    };
    // The two buttons, one over the other at `at`, under parent.
    static FreeHintButton* Create(engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size,
                                  EventNames eventNames);

    engine::Ref<engine::Button> freeHintButton;
    engine::Ref<engine::Button> rewardGetHintButton;
    std::string freeHintTapEventName;
    std::string rewardHintTapEventName;
    std::string rewardHintAcquireEventName;
    bool isFreeHintAvailable = false;

    void Start() override;
    void OnGetFreeHint();
    void ToggleFreeHintButton(bool isActiveFreeHint);
    // One hint more, saved, and the popup that says so.
    static void GiveHint();
    // A rewarded ad has been asked for and has not answered yet; taps wait for it.
    bool waitingForReward() const { return waitingForReward_; }

private:
    void OnReward(bool earned);
    bool waitingForReward_ = false;
    engine::ScopedConnection freeClick_, rewardClick_;
};

}  // namespace qm
