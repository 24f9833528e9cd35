/*
 * Converts the safe area from pixels into anchor fractions and sets them on the object's
 * rectangle. Apply runs on waking and on each late update, but writes only when the anchors have
 * changed.
 */
#include "story/SafeAreaPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"

namespace qm {

engine::Rect SafeAreaPanel::Anchors(engine::Rect safeArea, engine::Vec2 screen) {
    // An empty screen or area gives full anchors, which also keeps the divisions below from
    // dividing by zero.
    if (screen.x <= 0 || screen.y <= 0 || safeArea.width <= 0 || safeArea.height <= 0) return {0, 0, 1, 1};
    auto clamp = [](float v) { return std::clamp(v, 0.f, 1.f); };
    const float x0 = clamp(safeArea.x / screen.x), y0 = clamp(safeArea.y / screen.y);
    // On a 1000 x 2000 screen, an area at y 100 with height 1800 gives y0 0.05, y1 0.95 and a
    // height of 0.9.
    const float x1 = clamp((safeArea.x + safeArea.width) / screen.x);
    const float y1 = clamp((safeArea.y + safeArea.height) / screen.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

void SafeAreaPanel::Apply() {
    const engine::Device* device = engine::Device::Current();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!device || !rect) return;
    const engine::Rect anchors = Anchors(device->safeArea(), {static_cast<float>(device->width()),
                                                              static_cast<float>(device->height())});
    if (anchors.x == applied_.x && anchors.y == applied_.y && anchors.width == applied_.width &&
        anchors.height == applied_.height)
        return;
    applied_ = anchors;
    rect->SetAnchorMin({anchors.x, anchors.y});
    rect->SetAnchorMax({anchors.x + anchors.width, anchors.y + anchors.height});
    // Zero offsets put the edges exactly on the anchors.
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

}  // namespace qm
