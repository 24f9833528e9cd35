#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A bit per layer. The names come from the current Physics2D's layer table (the standard
// table when no engine runs).
struct LayerMask {
    int value = 0;

    static constexpr int Everything = ~0;
    static constexpr int Nothing = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}  // NOLINT: masks and ints mix freely
    constexpr operator int() const { return value; }

    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Mask of the named layers; an unknown name is logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
