#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "services/Tutorial/TutorialData.h"

namespace engine {
class Image;
}

namespace qm {

class TutorialBaseScript;

// Marks the element a tutorial points at and decides when to show it: on its first start
// (checkOnStart) or when the owning screen calls Init(). The display becomes a sibling of the
// element; the listed images ignore touches until the tutorial is done.
class TutorialItem : public engine::Component {
public:
    std::shared_ptr<const TutorialData> m_Data;
    bool checkOnStart = true;
    std::vector<engine::Ref<engine::Image>> imagesToDisable;
    engine::Event<> onDoneThisTutorial;
    bool deactivateOnDone = false;
    bool isRepeatTutorial = false;
    engine::Ref<TutorialBaseScript> m_Tut;
    bool isDone = false;

    TutorialBaseScript* TutObject() const { return m_Tut.get(); }

    // Shows the tutorial unless it is done or may not show now.
    void Init();
    // The player did what the tutorial asks.
    void DoneTutorial();

    void Start() override;

private:
    void HandleOnDoneTutorial();
    void SetImagesTakeTouches(bool on);

    engine::ScopedConnection done_;
};

}  // namespace qm
