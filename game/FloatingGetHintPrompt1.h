#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qm {

class HiddenObject;

// The prompt that floats in after three wrong taps since the last find and offers a hint for a
// rewarded ad. It stays stayTime seconds (or until told to hide), then counts again from zero.
class FloatingGetHintPrompt1 : public engine::Component {
public:
    static constexpr const char* kIntervalKey = "hint_prompt_interval";
    static constexpr float kDefaultInterval = 15;
    static constexpr int kWrongTapsToShow = 3;
    static constexpr float kStep = 0.02f;

    // The object shown and hidden: a child, so that this component keeps counting while it is hidden.
    engine::Ref<engine::GameObject> animObject;
    float stayTime = 5;
    float showInterval = kDefaultInterval;
    // Whether the prompt may show now (the game screen: playing, no first-play tutorial).
    std::function<bool()> canShow;

    void SetStage(const std::string& stageLogKey) { stageLogKey_ = stageLogKey; }
    // From the find rules' picture-tap event: a find resets the count, a wrong tap adds one.
    void OnPictureClick(HiddenObject* hiddenObject);
    void OnWrongTap();
    void ResetShowTime();
    void Show();
    void Hide() { forceHide_ = true; }

    bool isShowing() const { return isShowing_; }
    int wrongCount() const { return wrongCount_; }

    void Awake() override;
    void Update() override;

private:
    engine::Task StayThenHide();
    void SetVisible(bool visible);

    std::string stageLogKey_;
    float timerGetHintPrompt_ = kDefaultInterval;
    int wrongCount_ = 0;
    bool isShowing_ = false;
    bool forceHide_ = false;
};

}  // namespace qm
