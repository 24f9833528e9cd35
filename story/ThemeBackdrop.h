#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace qm {

// A full-screen picture that covers its parent without being stretched out of shape (the
// overflow is cut off by the screen's edges). It loads its picture when it is first shown, so
// only the current theme's picture is ever read.
class CoverPicture : public engine::Component {
  public:
    // A resource path without extension ("LoadingScreen/christmas/splash").
    std::string picturePath;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    bool loaded_ = false;
};

// The current theme's scenery behind a screen: one CoverPicture per shipped theme under a
// ThemedObject, which shows the current theme's one (the default theme's when it has none).
engine::GameObject* AddThemeBackdrop(engine::GameObject& parent);

}  // namespace qm
