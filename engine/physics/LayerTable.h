#pragma once
#include <array>
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 object layers. The standard ones are fixed; the free slots can be named.
class LayerTable {
public:
    static constexpr int kCount = 32;
    LayerTable();

    // -1 for an unknown or empty name.
    int NameToLayer(std::string_view name) const;
    // "" for an unnamed or out-of-range layer.
    std::string LayerToName(int layer) const;
    // Names a free layer; false (logged) for a standard or out-of-range one, or a name in use.
    bool SetLayerName(int layer, std::string name);
    static bool IsStandard(int layer);

private:
    std::array<std::string, kCount> names_;
};

}  // namespace engine
