#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "services/ThemePropertyBase.h"

namespace qm {

// The scene objects that belong to one theme.
struct ObjectThemeProperty : ThemePropertyBase {
    std::vector<engine::Ref<engine::GameObject>> themeObjects;
    const std::vector<engine::Ref<engine::GameObject>>& ThemeObjects() const { return themeObjects; }
};

}  // namespace qm
