#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "tests/support/HeadlessTest.h"

namespace engine::testing {

// A 1080 x 1920 screen with an event system and one overlay canvas (1 canvas unit = 1 pixel).
// Rectangles and pointer positions are given bottom-left, y up; the helpers convert to the
// top-left pixels that raw input uses.
class UiTest : public HeadlessTest {
protected:
    static constexpr float kScreenHeight = 1920;

    void SetUp() override {
        HeadlessTest::SetUp();
        auto* es = GameObject::Create("EventSystem");
        es->AddComponent<StandaloneInputModule>();
        events = es->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* go = GameObject::Create(name);
        go->AddComponent<RectTransform>()->Stretch();
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    // A child placed at r (its lower-left corner and size) inside the parent's rect.
    GameObject* Box(const std::string& name, GameObject* parent, Rect r, bool withImage = true) {
        auto* go = GameObject::Create(name, parent ? parent : &canvas->gameObject());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({r.x, r.y});
        rt->SetSizeDelta({r.width, r.height});
        if (withImage) go->AddComponent<Image>();
        return go;
    }

    void Down(Vec2 p, int id = 0) { PointerDown(p.x, kScreenHeight - p.y, id); RunFrames(1); }
    void MoveTo(Vec2 p, int id = 0) { PointerMove(p.x, kScreenHeight - p.y, id); RunFrames(1); }
    void Up(Vec2 p, int id = 0) { PointerUp(p.x, kScreenHeight - p.y, id); RunFrames(1); }
    void Click(Vec2 p) { Down(p); Up(p); }
    // Press, move in even steps one frame apart, release at the end.
    void Drag(Vec2 from, Vec2 to, int steps = 10, bool release = true) {
        Down(from);
        for (int i = 1; i <= steps; ++i) MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
        if (release) Up(to);
    }

    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
