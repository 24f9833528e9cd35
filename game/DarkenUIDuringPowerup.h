#pragma once
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace qm {

// Darkens the interface while a powerup runs, so the picture stands out. Show and Hide queue a
// command; one queued command is carried out per frame, in order.
class DarkenUIDuringPowerup : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> uiGroups;
    engine::Color darkenColor{0.45f, 0.45f, 0.50f, 1};

    // Collects the images under the groups (inactive ones too); call once the groups are set.
    void CollectImages();
    void Show() { commandIdQueue_.push_back(1); }
    void Hide() { commandIdQueue_.push_back(0); }
    bool darkened() const { return darkened_; }
    size_t affectedImageCount() const { return affectedUiImages_.size(); }

    void Update() override;

private:
    std::vector<engine::Ref<engine::Image>> affectedUiImages_;
    std::vector<engine::Color> originalColors_;
    std::deque<int> commandIdQueue_;
    bool darkened_ = false;
};

}  // namespace qm
