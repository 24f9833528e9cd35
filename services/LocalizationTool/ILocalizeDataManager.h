#pragma once
#include <optional>
#include <string>

#include "services/LocalizationTool/LocalizeData.h"

namespace qm::localization {

// The lookup back end of the localisation controller.
class ILocalizeDataManager {
public:
    virtual ~ILocalizeDataManager() = default;
    virtual std::optional<LocalizeData> GetLocalizeData(const std::string& key) = 0;
    // Content tooling: inserts a row.
    virtual void AddLocalizeData(const LocalizeData& row) = 0;
};

}  // namespace qm::localization
