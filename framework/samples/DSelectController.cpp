/*
 * Opens the game scene by name when its button is clicked.
 */
#include "framework/samples/DSelectController.h"

#include "framework/Manager.h"

namespace qm::samples {

void DSelectController::OnGameClick() {
    Manager::Load("DGame");
}

}  // namespace qm::samples
