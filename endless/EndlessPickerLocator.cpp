/*
 * Turns a question about the field's pictures into a screen point a scripted tap can use. The
 * wanted and unwanted searches differ only in the name test they pass to Search, which walks the
 * field's pickers in order and stops at the first that passes its checks. The overloads without a
 * run look up the current one first and answer with an error text when there is none.
 */
#include "endless/EndlessPickerLocator.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <vector>

#include "endless/EndlessController.h"
#include "endless/EndlessObjectPicker.h"
#include "endless/EndlessRenderObjectPicker.h"
#include "endless/MiniGameController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "framework/Manager.h"

namespace qm {

namespace {

using Result = EndlessPickerLocator::Result;

Result Search(const EndlessController& run, const std::function<bool(const std::string&)>& wantedName,
              const std::string& what) {
    Result r;
    EndlessRenderObjectPicker* field = run.renderObject();
    engine::Camera* camera = run.camera();
    if (!field || !camera) {
        r.error = "no endless field on screen";
        return r;
    }
    const float w = static_cast<float>(camera->pixelWidth()), h = static_cast<float>(camera->pixelHeight());
    engine::Gestures* gestures = engine::Gestures::Current();
    for (const auto& ref : field->allObjPicker()) {
        EndlessObjectPicker* picker = ref.get();
        if (!picker || !picker->gameObject().activeInHierarchy() || !wantedName(picker->SpriteName())) continue;
        if (!picker->boxCollider || !picker->boxCollider->enabled()) continue;
        const engine::Vec3 at = picker->transform().position();
        const engine::Vec3 screen = camera->WorldToScreenPoint(at);
        if (screen.x < 0 || screen.y < 0 || screen.x >= w || screen.y >= h) continue;
        // Without a gesture system the interface test is skipped and the picker stays a candidate.
        if (gestures && gestures->IsOverGui({screen.x, screen.y})) continue;
        // Hit areas can overlap, so the run is asked which picker it finds at this world point;
        // one covered there by another is passed over.
        if (run.PickerAt({at.x, at.y}) != picker) continue;
        r.found = true;
        // The screen point counts y from the bottom and the result from the top: with a height of
        // 1920, y 1800 becomes 120.
        r.center = {screen.x, h - screen.y};
        r.sprite = picker->SpriteName();
        return r;
    }
    r.error = fmt::format("no picker showing {} on screen", what);
    return r;
}

}  // namespace

EndlessController* EndlessPickerLocator::CurrentRun() {
    auto* shell = dynamic_cast<MiniGameController*>(Manager::MainController());
    return shell ? shell->run() : nullptr;
}

Result EndlessPickerLocator::FindWanted(const EndlessController& run, int k) {
    const std::vector<std::string> wanted = run.WantedNames();
    // The range is checked before k - 1 is used as an index. An empty name is refused too, as it
    // would match pickers without a picture, whose SpriteName is also empty.
    if (k < 1 || k > static_cast<int>(wanted.size()) || wanted[static_cast<size_t>(k - 1)].empty()) {
        Result r;
        r.error = fmt::format("no wanted object {} on screen ({} shown)", k, wanted.size());
        return r;
    }
    const std::string name = wanted[static_cast<size_t>(k - 1)];
    return Search(run, [&](const std::string& s) { return s == name; }, fmt::format("the wanted {}", name));
}

Result EndlessPickerLocator::FindUnwanted(const EndlessController& run) {
    const std::vector<std::string> wanted = run.WantedNames();
    return Search(
        run, [&](const std::string& s) { return std::find(wanted.begin(), wanted.end(), s) == wanted.end(); },
        "no wanted object");
}

Result EndlessPickerLocator::FindWanted(int k) {
    if (EndlessController* run = CurrentRun()) return FindWanted(*run, k);
    Result r;
    r.error = "no endless run on screen";
    return r;
}

Result EndlessPickerLocator::FindUnwanted() {
    if (EndlessController* run = CurrentRun()) return FindUnwanted(*run);
    Result r;
    r.error = "no endless run on screen";
    return r;
}

}  // namespace qm
