#pragma once
#include <string>
#include <vector>

namespace qm {

class HiddenObjectData;

// The player's save of one stage.
struct StageSaveData {
    int orderInStory = 0;
    int stageID = 0;
    int starAcquired = 0;  // reserved, always 0
    bool isCompleted = false;
    bool isUnlocked = false;
    // Seconds in the current play, in steps of 0.1.
    double timePlayed = 0;
    // sprite_names found in the current, unfinished play, in the order found.
    std::vector<std::string> foundHiddenObjects;

    // Appends the object's name unless it is already listed; a repeat is reported as a
    // non-fatal exception. Returns whether it was added.
    bool AddToFoundHiddenObjects(const HiddenObjectData& hiddenObjectData);
    bool AddToFoundHiddenObjects(const std::string& spriteName);
    void ResetFoundObjects() { foundHiddenObjects.clear(); }
};

}  // namespace qm
