/*
 * Hands the background back to the manager's camera, doing nothing when no manager object exists.
 */
#include "framework/CameraDestroyer.h"

#include "framework/Manager.h"
#include "framework/ManagerObject.h"

namespace qm {

void CameraDestroyer::OnDestroy() {
    if (ManagerObject* object = Manager::Object()) object->ActivateBackgroundCamera(true);
}

}  // namespace qm
