#pragma once
#include <memory>
#include <vector>

#include "services/Tutorial/TutorialData.h"

namespace qm {

class TutorialLibrary;

// The game screen's tutorials, read from the baked records ("Tutorials/zoom", ...).
struct GameFindTutorials {
    std::shared_ptr<const TutorialData> zoom, drag, wantedObj, freeHint, radar, scanner;

    // A record the library lacks is logged there and stands in as a plain bubble of that id, so
    // the seen-state still counts.
    static GameFindTutorials Load(TutorialLibrary& library);
    // Every record, in the order a new player meets them.
    std::vector<std::shared_ptr<const TutorialData>> All() const;
    // Counts every tutorial as done and saves the progress.
    void MarkAllSeen() const;
};

// What the game screen does about tutorials when a stage opens, from what the player has seen.
struct TutorialPlan {
    enum class Start { None, FirstPlay, Radar, Scanner, FreeHint };
    bool showRadarButton = false;
    bool showScannerButton = false;
    Start start = Start::None;

    bool operator==(const TutorialPlan&) const = default;
};

struct TutorialsSeen {
    bool zoom = false, radar = false, scanner = false, freeHint = false;
};

// The first play teaches zooming, dragging and the wanted list; each later play introduces
// the radar, then the scanner, then the free hint, one per play.
TutorialPlan PlanTutorials(const TutorialsSeen& seen);

}  // namespace qm
