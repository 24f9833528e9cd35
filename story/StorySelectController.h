#pragma once
#include <string>
#include <vector>

#include "data/StoryData.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/Controller.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace qm {

class StorySelectItem;

// The story list, the home screen: one card per available story with its lock and progress.
// An open story loads its stage list; the back key is ignored here.
class StorySelectController : public Controller {
  public:
    static constexpr const char* STORYSELECT_SCENE_NAME = "StorySelect";
    // Remote switch: 1 moves story 5 to the top of the list.
    static constexpr const char* kChangeStory5OrderKey = "change_story_5_order";

    // The screen's buttons, set by its builder; any of them may be missing.
    struct Buttons {
        engine::Ref<engine::Button> setting;
        engine::Ref<engine::Button> shop;
        engine::Ref<engine::Button> modeSelect;
        engine::Ref<engine::Button> debugOpenAd;
    };
    void SetButtons(const Buttons& buttons);

    // The story cards in display order, and the container holding them.
    std::vector<engine::Ref<StorySelectItem>> storyItems;
    engine::Ref<engine::GameObject> storyGroup;
    // The stories the cards show, card i showing entry i.
    static std::vector<int> storyIDsToInit();

    std::string SceneName() const override { return STORYSELECT_SCENE_NAME; }
    // The home screen stays on the back key.
    void OnKeyBack() override {}
    // Sets the cards up, shows the banner, plays the theme's music and applies the story-5 order.
    void Start() override;

    void OnStoryClick(engine::Object* sender, const StoryData& storyData);
    void OnSettingBtn();
    void OnShopBtn();
    void GotoModeSelect();
    // Debug control: loads a resume app-open ad without the loading overlay.
    void DebugRequestOpenAd();

  private:
    void ApplyStory5Order();

    Buttons buttons_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace qm
