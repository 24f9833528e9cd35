#pragma once
#include <memory>
#include <string>
#include <vector>

namespace qm {

// One authored tutorial. Records are shared (requirements point at the same record the game
// holds), never copied.
struct TutorialData {
    // The record's own name; stands in for an empty id.
    std::string name;
    std::string id;
    // Tutorials that must have been seen before this one shows.
    std::vector<std::shared_ptr<const TutorialData>> requireTutorials;
    // Template path of the display to create; its root carries a TutorialBaseScript.
    std::string tutObject;
    // Completions needed before the tutorial counts as seen.
    int repeatTimes = 1;
    // The bubble text (a localisation key for TutorialDisplayLocalized).
    std::string textDialog;
    // Write the progress at once when it completes.
    bool saveOnDone = false;

    const std::string& Id() const { return id.empty() ? name : id; }
};

}  // namespace qm
