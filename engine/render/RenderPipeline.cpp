/*
 * Turns the active objects of the world into one ordered draw list per frame. Render sizes the
 * target, has BuildDrawList fill the list, then submits and presents it. BuildDrawList walks the
 * hierarchy while Collect files components by role into member lists of raw pointers; it then
 * sorts renderers, cameras and canvases and emits them camera by camera. DrawCamera culls, and
 * hands sprites that interact with masks to DrawMasked, which draws them through clip rectangles.
 * The collected lists are rebuilt on each call, but canvases stay registered until RemoveCanvas,
 * so they must outlive their registration.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneWalk.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// Removes hole from every rectangle of region (each splits into at most four pieces).
void Subtract(std::vector<Rect>& region, std::vector<Rect>& scratch, const Rect& hole) {
    // Pieces go above, below, left and right of the hole; the side pieces span only top to bottom,
    // so no two pieces share area. A hole {20, 30, 10, 10} in {0, 0, 100, 100} leaves {0, 0, 100,
    // 30}, {0, 40, 100, 60}, {0, 30, 20, 10} and {30, 30, 70, 10}; one that covers the rectangle
    // leaves nothing.
    scratch.clear();
    for (const Rect& r : region) {
        if (!r.Overlaps(hole)) {
            scratch.push_back(r);
            continue;
        }
        const float top = std::max(r.y, hole.y), bottom = std::min(r.y + r.height, hole.y + hole.height);
        if (hole.y > r.y) scratch.push_back({r.x, r.y, r.width, hole.y - r.y});
        if (hole.y + hole.height < r.y + r.height)
            scratch.push_back({r.x, hole.y + hole.height, r.width, r.y + r.height - hole.y - hole.height});
        if (hole.x > r.x) scratch.push_back({r.x, top, hole.x - r.x, bottom - top});
        if (hole.x + hole.width < r.x + r.width)
            scratch.push_back({hole.x + hole.width, top, r.x + r.width - hole.x - hole.width, bottom - top});
    }
    region.swap(scratch);
}
}  // namespace

RenderPipeline::RenderPipeline(World& world, Renderer& renderer, Device& device)
    : world_(world), renderer_(renderer), device_(device) {}

RenderPipeline::~RenderPipeline() = default;

RenderPipeline* RenderPipeline::Current() { return LiveInstance<RenderPipeline>::Newest(); }

void RenderPipeline::AddCanvas(ICanvasDrawable* canvas) {
    // A canvas registered twice would be drawn twice a frame.
    if (!canvas || std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    canvases_.push_back(canvas);
}

void RenderPipeline::RemoveCanvas(ICanvasDrawable* canvas) {
    // Erasing keeps the rest in registration order, which breaks ties between equal sorting
    // orders.
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

RenderPipeline::Role RenderPipeline::RoleOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    // Pointers are compared, not types: a second type_info for the same type would merely add
    // another entry with the same role.
    for (const auto& [known, role] : roles_)
        if (known == type) return role;
    Role role = Role::None;
    // SpriteRenderer derives from WorldRenderer, so it must be tested first or sprites would lose
    // their mask interaction.
    if (dynamic_cast<const SpriteRenderer*>(&component))
        role = Role::SpriteRenderer;
    else if (dynamic_cast<const WorldRenderer*>(&component))
        role = Role::Renderer;
    else if (dynamic_cast<const Camera*>(&component))
        role = Role::Camera;
    else if (dynamic_cast<const SpriteMask*>(&component))
        role = Role::Mask;
    roles_.emplace_back(type, role);
    return role;
}

void RenderPipeline::Collect(GameObject& object) {
    for (auto& c : object.components()) {
        if (!c->isActiveAndEnabled() || c->IsDestroyRequested()) continue;
        Component* comp = c.get();
        const Role role = RoleOf(*comp);
        switch (role) {
            case Role::SpriteRenderer:
            case Role::Renderer: {
                auto* r = static_cast<WorldRenderer*>(comp);
                // The cast is unchecked: it relies on RoleOf giving this role only after a
                // dynamic_cast succeeded for the same type.
                const auto* sprite = role == Role::SpriteRenderer ? static_cast<const SpriteRenderer*>(r) : nullptr;
                renderers_.push_back(
                    {r, sprite, r->sortingLayer(), r->sortingOrder(), static_cast<uint32_t>(renderers_.size())});
                break;
            }
            case Role::Camera: cameras_.push_back(static_cast<Camera*>(comp)); break;
            case Role::Mask: masks_.push_back(static_cast<SpriteMask*>(comp)); break;
            case Role::None: break;
        }
    }
}

void RenderPipeline::BuildDrawList(DrawList& list) {
    list.Clear();
    cameras_.clear();
    renderers_.clear();
    masks_.clear();
    VisitActiveObjects(world_, [this](GameObject& go) { Collect(go); });

    // Sorting keys include the visit index, so plain sorts keep hierarchy order without the
    // temporary buffers a stable sort allocates.
    std::sort(renderers_.begin(), renderers_.end(), [](const Entry& a, const Entry& b) {
        // Layer outranks order: layer 0, order 5 is drawn before layer 1, order -3.
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    sortedCameras_.clear();
    for (size_t i = 0; i < cameras_.size(); ++i) sortedCameras_.push_back({cameras_[i], static_cast<uint32_t>(i)});
    std::sort(sortedCameras_.begin(), sortedCameras_.end(), [](const CameraEntry& a, const CameraEntry& b) {
        if (a.camera->depth() != b.camera->depth()) return a.camera->depth() < b.camera->depth();
        return a.sequence < b.sequence;
    });
    sortedCanvases_.clear();
    for (size_t i = 0; i < canvases_.size(); ++i)
        sortedCanvases_.push_back({canvases_[i], canvases_[i]->drawSortingOrder(), static_cast<uint32_t>(i)});
    std::sort(sortedCanvases_.begin(), sortedCanvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });

    // Whatever no camera clears starts black.
    if (sortedCameras_.empty() || sortedCameras_.front().camera->clearFlags() != CameraClearFlags::SolidColor)
        list.AddClear(Color::Black());

    for (const CameraEntry& ce : sortedCameras_) {
        const Camera& cam = *ce.camera;
        if (cam.clearFlags() == CameraClearFlags::SolidColor) list.AddClear(cam.backgroundColor());
        DrawCamera(list, cam);
        for (const CanvasEntry& c : sortedCanvases_)
            if (c.canvas->targetCamera() == &cam) c.canvas->Draw(list);
    }
    // Overlays, and canvases whose camera draws nothing this frame.
    for (const CanvasEntry& c : sortedCanvases_) {
        // A null target marks an overlay; a canvas aimed at a disabled camera also lands here,
        // since Collect left that camera out.
        const Camera* target = c.canvas->targetCamera();
        const bool cameraDrawn = target && std::any_of(sortedCameras_.begin(), sortedCameras_.end(),
                                                       [target](const CameraEntry& e) { return e.camera == target; });
        if (!cameraDrawn) c.canvas->Draw(list);
    }
}

void RenderPipeline::DrawCamera(DrawList& list, const Camera& camera) {
    const Rect view = camera.viewBounds();
    for (const Entry& e : renderers_) {
        const WorldRenderer& r = *e.renderer;
        // This is the object's layer, which decides visibility per camera, not the sorting layer
        // that decided the order.
        if (!camera.SeesLayer(r.gameObject().layer())) continue;
        const Rect b = r.bounds();
        // Inclusive test so that zero-width lines (trails seen edge-on) are not lost.
        if (b.x > view.x + view.width || b.x + b.width < view.x || b.y > view.y + view.height ||
            b.y + b.height < view.y)
            continue;
        // Bounds of 0 by 3 are still drawn; only those without extent in both directions are
        // dropped.
        if (b.width <= 0 && b.height <= 0) continue;
        const SpriteMaskInteraction mi = e.sprite ? e.sprite->maskInteraction() : SpriteMaskInteraction::None;
        if (mi == SpriteMaskInteraction::None)
            r.Draw(list, camera);
        else
            DrawMasked(list, camera, r, mi == SpriteMaskInteraction::VisibleInsideMask);
    }
}

void RenderPipeline::DrawMasked(DrawList& list, const Camera& camera, const WorldRenderer& r, bool inside) {
    auto pixelRect = [&camera](const Rect& w) {
        // World y grows upwards, so the top edge is y + height: {1, 2, 3, 4} gives corners (1, 6)
        // and (4, 2).
        const Vec2 tl = camera.WorldToPixel({w.x, w.y + w.height});
        const Vec2 br = camera.WorldToPixel({w.x + w.width, w.y});
        return Rect::MinMax(tl, br);
    };
    if (inside) {
        // One clipped draw per mask shows the sprite wherever a mask lies; with no masks it is not
        // drawn at all.
        for (const SpriteMask* m : masks_) {
            list.PushClip(pixelRect(m->bounds()));
            r.Draw(list, camera);
            list.PopClip();
        }
        return;
    }
    region_.clear();
    region_.push_back({0, 0, static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())});
    // Each mask cuts the region left by the ones before it. Without masks the whole viewport
    // stays; if the region ends up empty, nothing is drawn.
    for (const SpriteMask* m : masks_) Subtract(region_, regionScratch_, pixelRect(m->bounds()));
    for (const Rect& piece : region_) {
        list.PushClip(piece);
        r.Draw(list, camera);
        list.PopClip();
    }
}

void RenderPipeline::Render() {
    // Resizing comes first so that the list is submitted to a target of the device's current size.
    renderer_.Resize(device_.width(), device_.height());
    BuildDrawList(frame_);
    renderer_.Submit(frame_);
    renderer_.Present();
}

}  // namespace engine
