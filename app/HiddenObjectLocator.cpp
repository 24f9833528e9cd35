#include "app/HiddenObjectLocator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasRendererScreen.h"
#include "engine/ui/EventSystem.h"
#include "framework/ILoadingScreen.h"
#include "framework/LoadingAnywhere.h"
#include "framework/Manager.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/GameFindController.h"
#include "game/HiddenObject.h"
#include "game/StagePictureSetup.h"
#include "sdk/AdPresenter.h"

namespace qm::app {

namespace {

// Whether the game screen's own interface (bars, buttons, the wanted strip) or a banner is on top
// at the point; a popup or anything else there takes the tap as it would a finger's.
bool UnderHud(const GameFindController& screen, engine::Vec2 at) {
    const engine::EventSystem* events = engine::EventSystem::current();
    auto* canvas = screen.parts().view.root ? screen.parts().view.root->Find("GameCanvas") : nullptr;
    if (!events || !canvas) return false;
    const auto hits = events->RaycastAll({at.x, engine::CanvasRendererScreen::Size().y - at.y});
    if (hits.empty()) return false;
    const sdk::AdPresenter* ads = sdk::AdPresenter::Current();
    if (ads && ads->IsBannerPart(hits.front().gameObject.get())) return true;
    for (engine::GameObject* o = hits.front().gameObject.get(); o; o = o->parent())
        if (o == canvas) return true;
    return false;
}

}  // namespace

HiddenObjectLocator::Result HiddenObjectLocator::Find(const std::string& name) {
    Result r;
    auto* screen = GameFindController::instance();
    auto* rules = screen ? screen->GetGameControl() : nullptr;
    auto* picture = rules ? rules->PictureSetup() : nullptr;
    engine::Camera* camera = screen ? screen->parts().view.camera : nullptr;
    const ILoadingScreen* loading = LoadingAnywhere::isInitialized() ? LoadingAnywhere::loadingScreenCached() : nullptr;
    const bool loadingShown = loading && loading->ScreenObject().activeInHierarchy();
    if (!picture || !camera || loadingShown || Manager::ScreenChangeUnderWay() || Manager::IsActiveShield()) {
        // Still loading or fading in: a finger would wait too.
        r.kind = Result::Kind::NotReady;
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
    const float margin = kMargin * w / 1080.f;
    r.at = at;
    const bool onScreen = at.x >= margin && at.x <= w - margin && at.y >= margin && at.y <= h - margin;
    if (onScreen && !UnderHud(*screen, at)) {
        r.kind = Result::Kind::Visible;
        return r;
    }
    // Drag the picture so that the object moves towards the middle of the screen; the finger
    // starts and ends on the screen, and the camera's bound may stop the move short.
    const engine::Vec2 middle{w / 2, h / 2};
    const engine::Vec2 delta{middle.x - at.x, middle.y - at.y};
    const float reachX = w / 2 - 2 * margin, reachY = h / 2 - 2 * margin;
    const engine::Vec2 half{std::clamp(delta.x / 2, -reachX / 2, reachX / 2),
                            std::clamp(delta.y / 2, -reachY / 2, reachY / 2)};
    r.kind = Result::Kind::OutOfView;
    r.dragFrom = {middle.x - half.x, middle.y - half.y};
    r.dragTo = {middle.x + half.x, middle.y + half.y};
    return r;
}

}  // namespace qm::app
