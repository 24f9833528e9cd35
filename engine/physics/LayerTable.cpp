/*
 * Maps layer numbers to names and back over a fixed array in which an empty string marks an
 * unnamed slot. The constructor fills the standard slots, and SetLayerName refuses to touch them
 * later.
 */
#include "engine/physics/LayerTable.h"

#include "engine/core/Log.h"

namespace engine {

LayerTable::LayerTable() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

bool LayerTable::IsStandard(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

int LayerTable::NameToLayer(std::string_view name) const {
    // Without this, an empty name would match the first unnamed slot.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

std::string LayerTable::LayerToName(int layer) const {
    return layer >= 0 && layer < kCount ? names_[layer] : std::string();
}

bool LayerTable::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount || IsStandard(layer)) {
        Log::Error("LayerMask: layer {} cannot be named (standard or out of range)", layer);
        return false;
    }
    // Names stay unique so that NameToLayer has one answer. A layer may be given its own name
    // again, and an empty name frees the slot.
    if (!name.empty() && NameToLayer(name) >= 0 && NameToLayer(name) != layer) {
        Log::Error("LayerMask: layer name '{}' is already layer {}", name, NameToLayer(name));
        return false;
    }
    names_[layer] = std::move(name);
    return true;
}

}  // namespace engine
