#pragma once

namespace engine {
class Templates;
}

namespace qm {

// Registers the picker template (EndlessRenderObjectPicker::kPickerTemplate): a sprite, a box
// hit area on the picker layer and the picker itself with its shake settings.
void RegisterPickerTemplate(engine::Templates& templates);

}  // namespace qm
