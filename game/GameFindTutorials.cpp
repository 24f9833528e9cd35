/*
 * Gathers the game screen's tutorial records and decides which one a stage starts with. The
 * decision depends only on the seen flags passed in, so it touches neither the library nor saved
 * state.
 */
#include "game/GameFindTutorials.h"

#include "services/Tutorial/TutorialLibrary.h"
#include "services/Tutorial/TutorialManager.h"
#include "services/Tutorial/TutorialTemplates.h"

namespace qm {

namespace {

// Falls back to a plain bubble record carrying just the id, so the fields filled by Load are never
// null.
std::shared_ptr<const TutorialData> Get(TutorialLibrary& library, const char* id) {
    if (auto record = library.Get(id)) return record;
    auto stand = std::make_shared<TutorialData>();
    stand->name = id;
    stand->id = id;
    stand->tutObject = TutorialTemplates::kBubble;
    stand->saveOnDone = true;
    return stand;
}

}  // namespace

GameFindTutorials GameFindTutorials::Load(TutorialLibrary& library) {
    GameFindTutorials t;
    t.zoom = Get(library, "zoom");
    t.drag = Get(library, "drag");
    t.wantedObj = Get(library, "wanted_obj");
    t.freeHint = Get(library, "free_hint");
    t.radar = Get(library, "radar");
    t.scanner = Get(library, "scanner");
    return t;
}

std::vector<std::shared_ptr<const TutorialData>> GameFindTutorials::All() const {
    return {zoom, drag, wantedObj, radar, scanner, freeHint};
}

void GameFindTutorials::MarkAllSeen() const {
    for (const auto& record : All()) TutorialManager::MarkSeen(*record);
    // Saved once, after all six are marked.
    TutorialManager::Save();
}

// Order matters: zoom, radar, scanner, then the free hint. With zoom and radar seen but not
// scanner, the scanner tutorial starts and its button shows although its flag is still false.
TutorialPlan PlanTutorials(const TutorialsSeen& seen) {
    TutorialPlan plan;
    plan.showRadarButton = seen.radar;
    plan.showScannerButton = seen.scanner;
    if (!seen.zoom) {
        plan.start = TutorialPlan::Start::FirstPlay;
    } else if (!seen.radar) {
        plan.start = TutorialPlan::Start::Radar;
        plan.showRadarButton = true;
    } else if (seen.scanner) {
        if (!seen.freeHint) plan.start = TutorialPlan::Start::FreeHint;
    } else {
        plan.start = TutorialPlan::Start::Scanner;
        plan.showScannerButton = true;
    }
    return plan;
}

}  // namespace qm
