#pragma once
#include "menus/PopupController.h"

namespace qm {

// The message popup in the locked-story style; behaves exactly like the shared popup.
class LockedStoryPopupController : public PopupController {
  public:
    static constexpr const char* LOCKEDSTORYPOPUP_SCENE_NAME = "LockedStoryPopup";
    std::string SceneName() const override { return LOCKEDSTORYPOPUP_SCENE_NAME; }
};

}  // namespace qm
