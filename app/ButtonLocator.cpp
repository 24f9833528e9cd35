#include "app/ButtonLocator.h"

#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm::app {

namespace {

using engine::Button;
using engine::Canvas;
using engine::GameObject;

// Overlays draw after every camera; camera canvases follow their camera's depth.
std::tuple<int, float, int> CanvasRank(const Canvas& canvas) {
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
    if (!go.activeInHierarchy()) return;
    if (!isRoot) {
        if (auto* nested = go.GetComponent<Canvas>(); nested && nested->isActiveAndEnabled() && DrawsItself(*nested))
            return;
    }
    if (auto* b = go.GetComponent<Button>()) out.push_back(b);
    for (auto& child : go.children()) Collect(*child, out, false);
}

}  // namespace

std::string ButtonLocator::PlainText(const std::string& richText) {
    std::string out;
    for (size_t i = 0; i < richText.size(); ++i) {
        if (richText[i] == '<') {
            size_t close = richText.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += richText[i];
    }
    return out;
}

std::optional<engine::Vec2> ButtonLocator::FindCenter(const std::string& label) {
    const Button* best = nullptr;
    std::tuple<int, float, int, size_t> bestRank{};
    for (Canvas* canvas : Canvas::AllCanvases()) {
        if (!canvas->isActiveAndEnabled() || !DrawsItself(*canvas)) continue;
        std::vector<Button*> buttons;
        Collect(canvas->gameObject(), buttons, true);
        auto [overlay, depth, order] = CanvasRank(*canvas);
        for (size_t i = 0; i < buttons.size(); ++i) {
            Button* b = buttons[i];
            if (!b->isActiveAndEnabled() || !b->IsInteractable() || !Matches(*b, label)) continue;
            if (!b->gameObject().GetComponent<engine::RectTransform>()) continue;
            std::tuple<int, float, int, size_t> rank{overlay, depth, order, i};
            if (!best || rank >= bestRank) {
                best = b;
                bestRank = rank;
            }
        }
    }
    if (!best) return std::nullopt;
    return best->gameObject().GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
}

}  // namespace qm::app
