#pragma once
#include "services/ThemeManager.h"
#include "services/ThemePropertyBase.h"

namespace qm {

// A resource chosen per theme.
struct AssetThemeProperty : ThemePropertyBase {
    ThemeResource asset;
    const ThemeResource& Asset() const { return asset; }
};

}  // namespace qm
