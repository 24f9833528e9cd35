#include "app/HiddenObjectLocator.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/GameFindController.h"
#include "game/HiddenObject.h"
#include "game/StagePictureSetup.h"

namespace qm::app {

HiddenObjectLocator::Result HiddenObjectLocator::Find(const std::string& name) {
    Result r;
    auto* screen = GameFindController::instance();
    auto* rules = screen ? screen->GetGameControl() : nullptr;
    auto* picture = rules ? rules->PictureSetup() : nullptr;
    engine::Camera* camera = screen ? screen->parts().view.camera : nullptr;
    if (!picture || !camera) {
        r.why = "the game screen is not open";
        return r;
    }
    HiddenObject* hidden = picture->GetHiddenObject(name);
    if (!hidden || hidden->isFound()) {
        r.why = hidden ? "it is already found" : "the picture has no such object";
        return r;
    }
    const engine::Vec3 world = hidden->transform().position();
    const engine::Vec2 at = camera->WorldToPixel({world.x, world.y});
    const float w = static_cast<float>(camera->pixelWidth()), h = static_cast<float>(camera->pixelHeight());
    const float unit = w / 1080.f;
    const float left = kMargin * unit, right = w - (kRightColumn + kMargin) * unit;
    const float top = (kTopBar + kMargin) * unit, bottom = h - (kBottomStrip + kMargin) * unit;
    r.at = at;
    if (at.x >= left && at.x <= right && at.y >= top && at.y <= bottom) {
        r.kind = Result::Kind::Visible;
        return r;
    }
    // Drag the picture so that the object moves towards the middle of the open area; the finger
    // starts and ends inside it, and the camera's bound may stop the move short.
    const engine::Vec2 middle{(left + right) / 2, (top + bottom) / 2};
    const engine::Vec2 delta{middle.x - at.x, middle.y - at.y};
    const float reachX = (right - left) / 2 - 1, reachY = (bottom - top) / 2 - 1;
    const engine::Vec2 half{std::clamp(delta.x / 2, -reachX, reachX), std::clamp(delta.y / 2, -reachY, reachY)};
    r.kind = Result::Kind::OutOfView;
    r.dragFrom = {middle.x - half.x, middle.y - half.y};
    r.dragTo = {middle.x + half.x, middle.y + half.y};
    return r;
}

}  // namespace qm::app
