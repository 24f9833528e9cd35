#pragma once

namespace qm {

// The physics layer of the hidden objects and the picture's hit box: taps and the radar query
// only this layer. Names the layer "PuzzleItem" in the current physics the first time it is
// asked for there.
int PuzzleItemLayer();
inline int PuzzleItemLayerMask() { return 1 << PuzzleItemLayer(); }

}  // namespace qm
