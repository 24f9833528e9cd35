#pragma once
#include <string>

#include "endless/IMiniGameData.h"
#include "endless/MiniGameMode.h"

namespace qm {

// One endless stage: which picture group, how long the run lasts and the slot limits of its
// field (in cells). The wanted-object count and the picker count follow from the run's rule
// and the packing, so the two authored numbers for them are only kept.
struct EndlessStageData : IMiniGameData {
    static constexpr const char* kName = "Endless";

    std::string assetGroup = "Objects";
    std::string keyName = "Endless_Standard";
    MiniGameMode mode = MiniGameMode::Standard;
    int time = 60;
    int numberWantedObject = 1;
    int maxObjectPicker = 0;
    float xMin = 8, xMax = 40;
    float yMin = 8, yMax = 40;

    const std::string& AssetGroup() const override { return assetGroup; }
    const std::string& KeyName() const override { return keyName; }
    MiniGameMode Mode() const override { return mode; }
    int Time() const { return time; }
    int NumberWantedObject() const { return numberWantedObject; }
    int MaxObjectPicker() const { return maxObjectPicker; }
    float XMin() const { return xMin; }
    float XMax() const { return xMax; }
    float YMin() const { return yMin; }
    float YMax() const { return yMax; }
    std::string Name() const override { return kName; }
};

}  // namespace qm
