/*
 * Hands out one fixed layer number and names that layer in the current physics if its name there
 * is still empty.
 */
#include "game/PuzzleItemLayer.h"

#include "engine/physics/Physics2D.h"

namespace qm {

namespace {
constexpr int kLayer = 8;
constexpr const char* kName = "PuzzleItem";
}  // namespace

int PuzzleItemLayer() {
    if (auto* physics = engine::Physics2D::CurrentOrNull(); physics && physics->layers().LayerToName(kLayer).empty())
        physics->layers().SetLayerName(kLayer, kName);
    return kLayer;
}

}  // namespace qm
