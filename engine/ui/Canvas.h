#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawable.h"
#include "engine/ui/CanvasRendererTransform.h"

namespace engine {

class Camera;
class DrawList;
class RectTransform;
class RenderPipeline;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Root of a UI tree. A root canvas fills the screen (in canvas units = pixels / scaleFactor)
// and draws its subtree depth-first, parents before children. A nested canvas is drawn by
// its parent's pass unless it overrides sorting, in which case it draws on its own.
class Canvas : public Component, public ICanvasDrawable {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The canvas whose pass draws this one (itself when root or sorting on its own).
    const Canvas* drawingCanvas() const;
    const Canvas* rootCanvas() const;
    // Screen pixels per canvas unit: from the CanvasScaler of the root, else 1.
    float scaleFactor() const;
    // The root canvas rectangle in canvas units (origin lower-left).
    Rect canvasRect() const;

    // Canvas space (root units, origin lower-left) -> screen pixels (origin bottom-left).
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    // The inverse; false when the point cannot be mapped (no camera for a world canvas).
    bool ScreenToCanvas(Vec2 screenPoint, Vec2& canvasPoint) const;

    static std::vector<Canvas*> AllCanvases();

    // ICanvasDrawable
    const Camera* targetCamera() const override;
    int drawSortingOrder() const override { return sortingOrder_; }
    void Draw(DrawList& list) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool DrawsItself() const { return isRootCanvas() || overrideSorting_; }
    void DrawNode(GameObject& go, DrawList& list, const UiAffine& parentToPixels, const Rect& parentRect,
                  float alpha, bool isStart);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    RenderPipeline* pipeline_ = nullptr;
};

}  // namespace engine
