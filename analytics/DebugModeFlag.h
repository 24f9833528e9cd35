#pragma once

namespace qm {

// Which builds and switch states something applies to; combined as bits.
enum class DebugModeFlag : int {
    NotSet = 0,
    Release = 1,
    DevBuild = 2,
    DebugMode = 4,
    DebugMode_DevBuild = 6,
};

constexpr DebugModeFlag operator|(DebugModeFlag a, DebugModeFlag b) {
    return static_cast<DebugModeFlag>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(DebugModeFlag value, DebugModeFlag bit) {
    return (static_cast<int>(value) & static_cast<int>(bit)) != 0;
}

}  // namespace qm
