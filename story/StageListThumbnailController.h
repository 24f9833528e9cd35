#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/Controller.h"

namespace engine {
class GameObject;
}

namespace qm {

class StageThumbnailItem;

// A list of every stage of the content database with its thumbnail, for checking content by
// eye. No screen opens it; `--scene StageListThumbnail` does.
class StageListThumbnailController : public Controller {
  public:
    static constexpr const char* STAGELISTTHUMBNAIL_SCENE_NAME = "StageListThumbnail";

    // Makes the entry for the index-th stage inside the group (the thumbnail-item template).
    std::function<StageThumbnailItem*(engine::GameObject& group, int index)> makeItem;
    engine::Ref<engine::GameObject> thumbnailGroup;

    std::string SceneName() const override { return STAGELISTTHUMBNAIL_SCENE_NAME; }
    void Start() override;

    const std::vector<engine::Ref<StageThumbnailItem>>& items() const { return items_; }

  private:
    std::vector<engine::Ref<StageThumbnailItem>> items_;
};

}  // namespace qm
