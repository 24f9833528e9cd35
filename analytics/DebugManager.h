#pragma once
#include <optional>

#include "analytics/DebugModeFlag.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qm {

// Holds the debug-mode switch that development builds use to open locked content and show
// debug-only objects. The component sits on a persistent object; the state is static.
class DebugManager : public engine::Component {
  public:
    static DebugManager* instance();

    // True only in a development build with debug mode switched on.
    static bool IsDebugMode();
    static bool CheckDebugFlag(DebugModeFlag flag);
    static bool DebugModeActive();
    static void SetDebugModeActive(bool active);
    static engine::Event<bool>& onDebugModeChange();

    // Whether this is a development build (QM_DEV_BUILD); tests may pretend either way.
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuildForTests(std::optional<bool> dev);
    static void ResetForTests();

    void Awake() override;
};

}  // namespace qm
