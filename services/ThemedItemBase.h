#pragma once
#include "engine/core/Component.h"

namespace qm {

// Base of the components that take their look from the current theme.
class ThemedItemBase : public engine::Component {
public:
    // Called by ThemeManager::SetTheme(id, true) on every active themed item.
    virtual void OnThemeChanged() {}
};

}  // namespace qm
