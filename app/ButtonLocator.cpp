/*
 * Finds a button by object name or visible text and tells whether a tap on its centre would reach
 * it. Find walks the canvases that draw themselves, gathers their matching buttons with a drawing
 * rank, sorts them top-most first, and then tests each centre with a raycast through the current
 * event system. The first button that passes wins; failing that, the top-most covered one is
 * reported with the name of what is in the way.
 */
#include "app/ButtonLocator.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRendererScreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm::app {

namespace {

using engine::Button;
using engine::Canvas;
using engine::GameObject;

// Overlays draw after every camera; camera canvases follow their camera's depth.
std::tuple<int, float, int> CanvasRank(const Canvas& canvas) {
    // Tuples compare from left to right, so the leading 1 puts an overlay above a camera canvas of
    // whatever depth, and sorting order only decides between equals.
    const engine::Camera* camera = canvas.targetCamera();
    if (!camera) return {1, 0.0f, canvas.sortingOrder()};
    return {0, camera->depth(), canvas.sortingOrder()};
}

bool DrawsItself(const Canvas& c) { return c.isRootCanvas() || c.overrideSorting(); }

bool Matches(const Button& button, const std::string& label) {
    if (button.gameObject().name() == label) return true;
    for (auto* text : button.gameObject().GetComponentsInChildren<engine::Text>())
        if (text->text() == label || ButtonLocator::PlainText(text->text()) == label) return true;
    return false;
}

// Depth-first in drawing order; nested canvases that draw themselves are ranked on their own.
void Collect(GameObject& go, std::vector<Button*>& out, bool isRoot) {
    // An inactive object ends the walk here, so its children are skipped too.
    if (!go.activeInHierarchy()) return;
    if (!isRoot) {
        if (auto* nested = go.GetComponent<Canvas>(); nested && nested->isActiveAndEnabled() && DrawsItself(*nested))
            return;
    }
    // The parent goes in before its children, so a higher index means drawn later, which Find uses
    // as the last part of the rank.
    if (auto* b = go.GetComponent<Button>()) out.push_back(b);
    for (auto& child : go.children()) Collect(*child, out, false);
}

// Whether a tap at the centre (origin top-left) would land on this button, as the event
// system sends it: the top-most raycast hit's click handler must be the button itself.
bool Presses(const Button& button, engine::Vec2 center, std::string& reached) {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) {
        reached = "nothing (no event system)";
        return false;
    }
    // The raycast counts y from the bottom: on a screen 1920 high, a centre at y 300 from the top
    // becomes 1620.
    const engine::Vec2 at{center.x, engine::CanvasRendererScreen::Size().y - center.y};
    const auto hits = events->RaycastAll(at);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
    GameObject* handler = engine::ui_events::GetEventHandler<engine::IPointerClickHandler>(hit);
    if (handler == &button.gameObject()) return true;
    reached = hit ? hit->name() : "nothing";
    return false;
}

}  // namespace

std::string ButtonLocator::PlainText(const std::string& richText) {
    std::string out;
    for (size_t i = 0; i < richText.size(); ++i) {
        if (richText[i] == '<') {
            size_t close = richText.find('>', i);
            // A '<' with no '>' after it is kept as text, so "<b>Go</b>" gives "Go" while "a < b"
            // stays whole.
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += richText[i];
    }
    return out;
}

ButtonLocator::Result ButtonLocator::Find(const std::string& label) {
    struct Candidate {
        Button* button;
        std::tuple<int, float, int, size_t> rank;
    };
    std::vector<Candidate> candidates;
    for (Canvas* canvas : Canvas::AllCanvases()) {
        if (!canvas->isActiveAndEnabled() || !DrawsItself(*canvas)) continue;
        std::vector<Button*> buttons;
        Collect(canvas->gameObject(), buttons, true);
        auto [overlay, depth, order] = CanvasRank(*canvas);
        for (size_t i = 0; i < buttons.size(); ++i) {
            Button* b = buttons[i];
            if (!b->isActiveAndEnabled() || !b->IsInteractable() || !Matches(*b, label)) continue;
            // The second loop uses the RectTransform without a null test, so buttons lacking one
            // must be dropped here.
            if (!b->gameObject().GetComponent<engine::RectTransform>()) continue;
            candidates.push_back({b, {overlay, depth, order, i}});
        }
    }
    // Top-most first; of equal rank the later canvas draws on top.
    std::reverse(candidates.begin(), candidates.end());
    // The sort must be stable to keep the reversed order among equal ranks.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank > b.rank; });

    Result result;
    for (const Candidate& c : candidates) {
        const engine::Vec2 center =
            c.button->gameObject().GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
        std::string reached;
        if (Presses(*c.button, center, reached)) return {Result::Kind::Pressable, center, {}};
        // Only the first failure is kept, but the search goes on, since a lower button of the same
        // name may still be pressable.
        if (result.kind == Result::Kind::Missing) result = {Result::Kind::Covered, center, reached};
    }
    return result;
}

}  // namespace qm::app
