#pragma once
#include <string>

#include "data/StageData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace qm {

// One stage card of the stage list: the stage's thumbnail and "Level N" in the locked,
// unlocked or completed look. The first stage of a story is always open. A tap on a locked
// card opens a message popup and nothing else (debug mode opens it anyway); on an open card
// it raises onClick.
class StageSelectItem : public engine::Component {
  public:
    // The card's parts, set by its builder; any of them may be missing.
    struct Parts {
        engine::Ref<engine::Image> frameImage;
        // The panel behind the frame's window, coloured by the card's state.
        engine::Ref<engine::Image> backing;
        engine::Ref<engine::Image> completedMark;
        engine::Ref<engine::Image> lockMark;
        engine::Ref<engine::Image> thumbnail;
        engine::Ref<engine::Image> thumbnailLocked;
        engine::Ref<engine::Text> textStageNumber;
        engine::Ref<engine::Button> button;
    };
    void SetParts(const Parts& parts);

    std::string completedFrameSprite = "card_frame_completed";
    std::string unlockedFrameSprite = "card_frame_unlocked";

    void Setup(const StageData& stageData);
    void OnClick();

    // Raised with the stage when an open card is tapped.
    engine::Event<engine::Object*, const StageData&> onClick;

    int stageID = 0;
    bool isUnlocked = false;
    bool isCompleted = false;
    StageData stageData;
    const Parts& parts() const { return parts_; }

  private:
    Parts parts_;
    engine::ScopedConnection click_;
};

}  // namespace qm
