#pragma once
#include <string>

#include "data/StoryData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace qm {

struct StorySaveData;

// One story card of the story list: the story's thumbnail, name, description and progress in
// the locked or the unlocked style. A tap on a locked card opens the locked-story popup and
// nothing else (debug mode opens it anyway); on an unlocked card it raises onClick.
class StorySelectItem : public engine::Component {
  public:
    // The card's parts, set by its builder; any of them may be missing.
    struct Parts {
        engine::Ref<engine::Text> nameTextLocked;
        engine::Ref<engine::Text> nameTextUnlocked;
        engine::Ref<engine::Text> descriptionText;
        engine::Ref<engine::Text> descriptionTextLocked;
        engine::Ref<engine::GameObject> lockIcon;
        engine::Ref<engine::Image> thumbnailUnlocked;
        engine::Ref<engine::Image> thumbnailLocked;
        engine::Ref<engine::Image> frameImage;
        // The panel behind the frame's window, coloured by the card's state.
        engine::Ref<engine::Image> backing;
        engine::Ref<engine::Button> button;
        // "completed/total" and a bar filled as far, shown on unlocked cards.
        engine::Ref<engine::GameObject> progress;
        engine::Ref<engine::Text> progressText;
        engine::Ref<engine::Image> progressFill;
    };
    void SetParts(const Parts& parts);

    std::string unlockedFrameSprite = "card_frame_unlocked";
    std::string completedFrameSprite = "card_frame_completed";

    // Reads the story and its progress and shows them (see the class comment).
    void Setup(int storyID);
    void SetDescriptionText(const std::string& text);
    void OnClick();

    // Raised with the story when an unlocked card is tapped.
    engine::Event<engine::Object*, const StoryData&> onClick;

    const StoryData& data() const { return m_Data; }
    bool isUnlocked() const { return isUnlocked_; }
    // Every stage of the story has been won.
    bool isCompleted() const { return stageCount_ > 0 && completedStages_ == stageCount_; }
    int completedStages() const { return completedStages_; }
    int stageCount() const { return stageCount_; }
    const Parts& parts() const { return parts_; }

  private:
    void CountProgress(const StorySaveData& save);
    void ShowState();

    Parts parts_;
    engine::ScopedConnection click_;
    StoryData m_Data;
    bool isUnlocked_ = false;
    int completedStages_ = 0;
    int stageCount_ = 0;
};

}  // namespace qm
