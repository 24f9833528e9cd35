#pragma once
#include <functional>
#include <string>
#include <vector>

#include "endless/EndlessStageData.h"
#include "endless/IMiniGame.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
class Text;
struct Finger;
}  // namespace engine

namespace qm {

class EndLessResultStage;
class EndlessObjectPicker;
class EndlessRenderObjectPicker;
class EndlessTimeCount;
class EndlessWantedObjectDisplay;
class TextEffectDisplay;

// One timed endless run: the 3-2-1 countdown, taps judged against the wanted strip (points for
// a right pick, 5 seconds off for a wrong pick or a tap on empty space), a shake of the field
// while a finger is held or dragged, the time-out with its result panel, and the revive.
class EndlessController : public engine::Component, public IMiniGame {
public:
    enum class GameState { NotSet = 0, Playing = 1, CountTimeBeforeStart = 2, Timeout = 3, Pause = 4 };

    static constexpr int kPenaltySeconds = 5;
    static constexpr int kReviveSeconds = 30;
    static constexpr int kMaxWanted = 3;
    static constexpr float kTapDistance = 10;
    static constexpr float kEffectLift = 0.8f;
    static constexpr float kWrongMarkSeconds = 1.0f;
    static constexpr const char* SHOP_SCENE_NAME = "Shop";

    using WantedFactory = std::function<EndlessWantedObjectDisplay*(engine::GameObject& group, int index)>;
    using TextEffectFactory = std::function<TextEffectDisplay*(engine::GameObject& layer)>;
    struct Parts {
        engine::GameObject* wantedObjectGroup = nullptr;
        WantedFactory makeWanted;
        EndLessResultStage* resultStage = nullptr;
        engine::Text* textScore = nullptr;
        EndlessRenderObjectPicker* renderObject = nullptr;
        engine::Button* back = nullptr;
        engine::Button* shop = nullptr;
        engine::Canvas* canvas = nullptr;
        engine::Camera* camera = nullptr;
        EndlessTimeCount* timeCount = nullptr;
        // Floating texts go here, a layer of the canvas that covers the screen.
        engine::GameObject* textEffectLayer = nullptr;
        TextEffectFactory makeTextEffect;
    };
    void SetParts(Parts parts);

    float holdToShakeObjectTime = 0.35f;
    // Raised by the result panel's `Replay`; the shell reloads itself.
    engine::Event<> playAgain;

    void Setup(const IMiniGameData& stageData) override;
    // The stage alone, for a field built already.
    void SetData(const EndlessStageData& data) { data_ = data; }
    void Init();
    void OnClickObjectPicker(EndlessObjectPicker* picker, engine::Vec3 position);
    void OnTimeOut();
    void OnRevive();
    void CreateWantedObjectDisplay();
    void SetupWantedDisplay(EndlessWantedObjectDisplay* wanted);
    void ShowTextEffectTime(int time, engine::Vec3 position);
    void ShowTextEffectScore(int score, engine::Vec3 position);
    void SpawnWrongMark(engine::Vec3 position);
    void ClickBack();
    void Back();
    void ClickShop();

    void OnFingerTap(const engine::Finger& finger);
    void OnFingerUpdate(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    // A tap at a world point, as the finger's tap reaches it.
    void TapAt(engine::Vec3 world);

    GameState State() const { return state_; }
    int Score() const { return score_; }
    int correctAnwer() const { return correctAnwer_; }
    bool isWrongClickCooldown() const { return isWrongClickCooldown_; }
    bool isShakeObjectPicker() const { return isShakeObjectPicker_; }
    const EndlessStageData& data() const { return data_; }
    // The names of the wanted objects, in strip order.
    std::vector<std::string> WantedNames() const;
    EndlessRenderObjectPicker* renderObject() const;
    EndlessTimeCount* timeCount() const;
    EndLessResultStage* resultStage() const;
    engine::Camera* camera() const;
    // The picker whose hit area holds the world point, if any.
    EndlessObjectPicker* PickerAt(engine::Vec2 world) const;

    void Start() override;

private:
    void Penalise(const char* what, engine::Vec3 position);
    void LogPick(const char* what, const std::string& name) const;
    void PlaceTextEffect(const std::string& msg, bool isIncrease, engine::Vec3 position);
    void StartCorrectEffect(engine::Vec3 position);
    void SetState(GameState state) { state_ = state; }

    Parts parts_;
    engine::Ref<engine::GameObject> wantedGroup_;
    engine::Ref<EndLessResultStage> result_;
    engine::Ref<engine::Text> textScore_;
    engine::Ref<EndlessRenderObjectPicker> field_;
    engine::Ref<engine::Button> back_, shop_;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<EndlessTimeCount> clock_;
    engine::Ref<engine::GameObject> textLayer_;
    std::vector<engine::Ref<EndlessWantedObjectDisplay>> objectsWanted_;
    std::vector<engine::ScopedConnection> connections_;
    EndlessStageData data_;
    bool isWrongClickCooldown_ = false;
    GameState state_ = GameState::NotSet;
    int score_ = 0;
    int correctAnwer_ = 0;
    float holdScreenTime_ = 0;
    bool isShakeObjectPicker_ = false;
    bool initialised_ = false;
};

}  // namespace qm
