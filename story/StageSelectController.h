#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "data/StageData.h"
#include "data/StoryData.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/Controller.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace qm {

class StageSelectItem;

// The stage list of one story: a card per stage in story order, rebuilt each time the screen
// opens. An open stage starts the game screen; back returns to the story list.
class StageSelectController : public Controller {
  public:
    static constexpr const char* STAGESELECT_SCENE_NAME = "StageSelect";

    // Makes the card for the index-th stage inside the group (the stage-card template).
    using MakeItem = std::function<StageSelectItem*(engine::GameObject& group, int index)>;
    // The screen's parts, set by its builder; any of them may be missing.
    struct Parts {
        engine::Ref<engine::Text> storyNameText;
        engine::Ref<engine::GameObject> stageItemGroup;
        MakeItem makeItem;
        engine::Ref<engine::Button> back;
        engine::Ref<engine::Button> shop;
        engine::Ref<engine::Button> modeSelect;
    };
    void SetParts(Parts parts);

    std::string SceneName() const override { return STAGESELECT_SCENE_NAME; }
    // data: the StoryData to list; nothing lists story 1 (as does data of another kind, logged).
    void OnActive(const std::any& data) override;
    // Returns to the story list.
    void OnKeyBack() override;

    void OnStageItemClick(engine::Object* sender, const StageData& stageData);
    void OnShopBtn();
    void GotoModeSelect();

    const StoryData& storyData() const { return storyData_; }
    const std::vector<engine::Ref<StageSelectItem>>& stageItems() const { return stageItems_; }

  private:
    void ListStory(const StoryData& story);

    Parts parts_;
    StoryData storyData_;
    std::vector<engine::Ref<StageSelectItem>> stageItems_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace qm
