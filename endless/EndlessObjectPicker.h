#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace qm {

// One tappable picture of the endless field: its sprite, a box hit area on the picker layer,
// a show animation, a shake, and the points a right pick of it is worth.
class EndlessObjectPicker : public engine::Component {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;

    // The layer of the pickers' hit areas, a free one.
    static constexpr int kPickerLayer = 8;
    static constexpr int kMinScore = 50;
    static constexpr int kScoreValues = 10;  // 50..59
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kCalmStepSeconds = 0.2f;

    // Authored: set by the template.
    engine::Ref<engine::SpriteRenderer> spriteRender;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    float dur = 0.5f;
    float strength = 0.03f;
    float vibrato = 10;
    float randomness = 90;

    engine::Event<EndlessObjectPicker*, engine::Vec3> onClick;
    engine::Event<EndlessObjectPicker*> onCorrect;
    engine::Event<EndlessObjectPicker*> onWrong;

    void Setup(int objectID, SpritePtr sprite);
    // Takes the identifier and the picture, names the object "{sprite} {id}", keeps the first
    // picture's size for life and draws a new score from the engine's generator.
    void SetupBase(int objectID, SpritePtr sprite);
    // Enables the hit area at the size of the current picture.
    void SetupCollider();
    // Plays the show animation; at its end runs onEndShow (may be empty), then SetupCollider.
    void Show(std::function<void()> onEndShow = {});
    void OnClick(engine::Vec3 worldPosition);
    void OnPickResult(bool isCorrect);
    void Shake();
    void StopShake();

    const std::optional<engine::Vec2>& RootSize() const { return rootSize_; }
    int ObjectID() const { return objectID_; }
    int Score() const { return score_; }
    SpritePtr Sprite() const;
    // The name of the current picture, "" without one.
    std::string SpriteName() const;
    const engine::TweenHandle& shakeTweener() const { return shakeTweener_; }
    bool calming() const { return killShakeRoutine_.has_value(); }

    void OnDestroy() override;

private:
    void StopCalmDown();
    void SetShakeSpeed(float speed);

    std::optional<engine::Vec2> rootSize_;
    int objectID_ = 0;
    int score_ = 0;
    engine::TweenHandle shakeTweener_;
    engine::TweenHandle showTweener_;
    std::optional<engine::TaskId> killShakeRoutine_;
};

}  // namespace qm
