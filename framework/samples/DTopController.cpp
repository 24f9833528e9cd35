/*
 * Turns the home screen's clicks into manager calls, passing each popup its text as a std::string
 * that DataText can read back.
 */
#include "framework/samples/DTopController.h"

#include <string>

#include "framework/Manager.h"

namespace qm::samples {

void DTopController::OnPopupsClick() {
    Manager::Add("DPopup", std::string("Popup1"));
    Manager::Add("DPopup", std::string("Popup2"));
}

void DTopController::OnSelectClick() {
    Manager::Add("DSelect");
}

}  // namespace qm::samples
