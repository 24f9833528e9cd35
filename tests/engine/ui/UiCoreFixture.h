#pragma once
#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessTest.h"

namespace engine::testing {

// A headless engine with a chosen screen size and helpers to build canvases and elements.
class UiCoreTest : public HeadlessTest {
protected:
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    bool render_ = false;

    void Configure(EngineConfig& config) override {
        config.screenWidth = screenWidth_;
        config.screenHeight = screenHeight_;
        config.render = render_;
    }

    Canvas* MakeCanvas(const char* name = "Canvas", bool scaler = true) {
        auto* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<Canvas>();
        if (scaler) go->AddComponent<CanvasScaler>();
        return canvas;
    }

    // An element with point or stretched anchors under parent.
    static RectTransform* MakeElement(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                      Vec2 pivot, Vec2 position, Vec2 size) {
        auto* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }

    // Rect of a child in its parent's space, as layout placed it.
    static Rect RectInParent(const RectTransform& rt) {
        const auto* parent = rt.gameObject().parent()->GetComponent<RectTransform>();
        return RectTransform::ComputeRect(parent->rect(), rt.anchorMin(), rt.anchorMax(), rt.pivot(),
                                          rt.anchoredPosition(), rt.sizeDelta());
    }

    // The colour of the last frame at an SDL pixel (origin top-left). The frame is read
    // back once per frame number.
    Color PixelAt(int x, int y) {
        if (!frame_ || frameNumber_ != world().time().frameCount()) {
            frame_ = engine().renderer().ReadPixels();
            frameNumber_ = world().time().frameCount();
        }
        const SDL_Surface* surface = frame_.get();
        if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return Color::Clear();
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * surface->format->BytesPerPixel, sizeof value);
        Uint8 r, g, b, a;
        SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
        return Color::FromBytes(r, g, b, a);
    }

    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> frame_;
    long long frameNumber_ = -1;

    static bool Near(Color a, Color b, float eps = 0.06f) {
        return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
    }
};

// Texts that render: the engine draws, and the shared font library starts fresh in each test.
class RenderedTextTest : public UiCoreTest {
protected:
    void Configure(EngineConfig& config) override {
        render_ = true;
        UiCoreTest::Configure(config);
    }
    void TearDown() override {
        UiCoreTest::TearDown();
        FontLibrary::ResetShared();
    }
};

}  // namespace engine::testing
