#pragma once
#include "engine/core/Event.h"

namespace qm {

class StageData;

// The game screen's view of a rule set.
class IGameControl {
public:
    using PlayEvent = engine::Event<>;
    virtual ~IGameControl() = default;
    // False when the stage cannot be played (its picture data or picture is missing).
    virtual bool Setup(const StageData& stageData) = 0;
    virtual PlayEvent& WinEventHandler() = 0;
    virtual PlayEvent& LoseEventHandler() = 0;
    virtual PlayEvent& CompleteHintEventHandler() = 0;
    virtual bool ShowHint() = 0;
    virtual bool CanShowHint() const = 0;
};

}  // namespace qm
