/*
 * Records the hidden objects found in a stage, with the sprite name as their identity in both
 * overloads.
 */
#include "data/StageSaveData.h"

#include <algorithm>

#include "data/DataReport.h"
#include "data/HiddenObjectData.h"

namespace qm {

bool StageSaveData::AddToFoundHiddenObjects(const HiddenObjectData& hiddenObjectData) {
    return AddToFoundHiddenObjects(hiddenObjectData.sprite_name);
}

bool StageSaveData::AddToFoundHiddenObjects(const std::string& spriteName) {
    // After "KEY" is stored, a second "KEY" is reported, returns false and leaves the list
    // unchanged.
    if (std::find(foundHiddenObjects.begin(), foundHiddenObjects.end(), spriteName) != foundHiddenObjects.end()) {
        DataReport::NonFatal("Object " + spriteName + " is already in found hidden list");
        return false;
    }
    foundHiddenObjects.push_back(spriteName);
    return true;
}

}  // namespace qm
