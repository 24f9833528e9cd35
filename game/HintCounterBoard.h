#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace qm {

// The count of one item on its button: the amount on a small board when the player owns
// some, a plus sign (buy more) when none. Follows the progress store while enabled.
class HintCounterBoard : public engine::Component {
public:
    // A counter for itemId on a button.
    static HintCounterBoard* Create(engine::GameObject& button, int itemId);

    int m_ItemID = 0;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetCounterText(int amount);

    engine::Text* counterText() const { return counterText_; }
    engine::GameObject* plusBtn() const { return plusBtn_; }
    engine::GameObject* counterBoard() const { return counterBoard_; }

private:
    void EnsureParts();
    engine::Text* counterText_ = nullptr;
    engine::GameObject* plusBtn_ = nullptr;
    engine::GameObject* counterBoard_ = nullptr;
    engine::ScopedConnection itemAcquired_;
};

}  // namespace qm
