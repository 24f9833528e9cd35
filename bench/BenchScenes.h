/*
 * Builds a fixed UI tree for benchmarks to step and draw. AddHud creates a canvas, then hangs a
 * slot bar, an icon grid and a timer on it, with Element creating and placing everything below the
 * canvas. A running count decides how many icons are added, so the total stays constant when other
 * parts change.
 */
#pragma once
// Scenes shared by the frame benchmarks.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bench_scenes {

using namespace engine;

// Both anchors take the same point, so the rect is pinned there instead of spanning a range of its
// parent.
inline RectTransform* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// A typical HUD of 50 UI elements: a top bar of item slots with counters, a grid of icons
// (some radially filled) and a rich-text timer, on a canvas scaled from 1080x1920.
inline void AddHud() {
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    // No reference resolution is set here, so the scaler's default applies.
    canvasGo->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    // One sprite is shared by the bar, slots and cells; the grid's background has only a colour.
    auto sprite = Sprite::Create(Texture::Solid(64, 64, Color::White()));
    // Counts elements, not components, and starts at 1 for the canvas itself.
    int count = 1;

    auto* top = Element("TopBar", canvasGo, {0.5f, 1}, {0, -100}, {1000, 160});
    top->gameObject().AddComponent<Image>()->SetSprite(sprite);
    top->gameObject().AddComponent<HorizontalLayoutGroup>()->SetSpacing(10);
    top->gameObject().AddComponent<CanvasGroup>();
    count += 1;
    for (int i = 0; i < 6; ++i) {
        auto* slot = Element("Slot", &top->gameObject(), {0.5f, 0.5f}, {}, {100, 100});
        slot->gameObject().AddComponent<Image>()->SetSprite(sprite);
        auto* label = Element("Count", &slot->gameObject(), {0.5f, 0}, {0, 20}, {100, 40});
        // Gives 0, 7, up to 35, so labels have one or two digits.
        label->gameObject().AddComponent<Text>()->SetText(std::to_string(i * 7));
        count += 2;
    }
    auto* grid = Element("Grid", canvasGo, {0.5f, 0.5f}, {}, {900, 900});
    grid->gameObject().AddComponent<Image>()->SetColor(Color::Black().WithAlpha(0.5f));
    grid->gameObject().AddComponent<GridLayoutGroup>()->SetCellSize({160, 160});
    count += 1;
    // Starts at 15 (canvas, bar, six slots with labels, grid) and adds 34 cells, stopping at 49 to
    // leave the fiftieth place for the timer.
    while (count < 49) {
        auto* cell = Element("Cell", &grid->gameObject(), {0.5f, 0.5f}, {}, {1, 1});
        auto* image = cell->gameObject().AddComponent<Image>();
        image->SetSprite(sprite);
        // True for counts 15, 18, up to 48, so 12 of the 34 cells are radial.
        if (count % 3 == 0) {
            image->SetType(ImageType::Filled);
            image->SetFillMethod(FillMethod::Radial360);
            image->SetFillAmount(0.6f);
        }
        ++count;
    }
    auto* timer = Element("Timer", canvasGo, {0.5f, 0}, {0, 120}, {600, 80});
    timer->gameObject().AddComponent<Text>()->SetText("Time <color=#FFCC00>02:15</color>");
}

}  // namespace bench_scenes
