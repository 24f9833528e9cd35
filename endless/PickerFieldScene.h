#pragma once

namespace engine {
class Engine;
}

namespace qm {

// "DPicker": a developer scene that fills the safe area with a field of pickers from the
// endless atlas, one screen pixel per atlas pixel, to look at the packing.
void RegisterPickerFieldScene(engine::Engine& engine);

}  // namespace qm
