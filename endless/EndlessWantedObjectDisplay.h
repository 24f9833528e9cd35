#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace qm {

// One wanted object of the run's strip: the picture the player looks for in the field.
class EndlessWantedObjectDisplay : public engine::Component {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;

    struct Parts {
        engine::Image* item = nullptr;
        engine::Image* frameBG = nullptr;
        engine::GameObject* hintBubblePrompt = nullptr;
    };
    void SetParts(const Parts& parts);

    engine::Event<EndlessWantedObjectDisplay*> onPickCorrect;
    engine::Event<EndlessWantedObjectDisplay*> onClick;

    // Shows the picture and takes its name; null clears both.
    void Setup(SpritePtr sprite);
    void OnPickCorrect() { onPickCorrect.Invoke(this); }
    void ToggleHintBubble(bool on);
    void OnGlobalClick();

    const std::string& KeyName() const { return keyName_; }
    SpritePtr Sprite() const;
    bool hasJustBeenClicked = false;

private:
    engine::Ref<engine::Image> item_;
    engine::Ref<engine::Image> frame_;
    engine::Ref<engine::GameObject> bubble_;
    std::string keyName_;
};

}  // namespace qm
