#pragma once
#include <string>
#include <utility>
#include <vector>

#include "data/PictureData.h"
#include "data/StageData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/IGameControl.h"
#include "game/TapResult.h"

namespace engine {
class Camera;
class GameObject;
struct Finger;
}  // namespace engine

namespace qm {

class CameraZoom;
class DragGuide;
class HiddenObject;
class RadarPowerup;
class ScannerEffect;
class ScrollRectEnsureVisible;
class StagePictureSetup;
class TranstionAnimtatonControl;
class WantedHiddenObjectDisplay;
enum class Direction;
struct StageSaveData;

// The pieces of the game screen the rules drive; the screen sets them before Setup. Only the
// picture and the zoom are required.
struct FindRulerParts {
    StagePictureSetup* pictureSetup = nullptr;
    CameraZoom* cameraZoom = nullptr;
    engine::Camera* camera = nullptr;                         // null: the main camera
    engine::GameObject* wantedObjGroup = nullptr;             // parent of the wanted entries
    ScrollRectEnsureVisible* wantedObjScrollRect = nullptr;
    DragGuide* dragGuide = nullptr;
    ScannerEffect* scannerEffect = nullptr;
    RadarPowerup* radarPowerup = nullptr;
    engine::GameObject* radarUseGuide = nullptr;
    TranstionAnimtatonControl* transtionAnim = nullptr;
};

// The referee of one stage play: builds the wanted list, restores the saved finds, turns
// taps into finds or wrong taps, saves each find at once, shows hints, runs the scanner and the
// radar, and raises the win once.
class FindHiddenObjectRuler : public engine::Component, public IGameControl {
public:
    static constexpr int kCentredListMaxObjects = 4;
    static constexpr float kHorizontalMargin = 140;
    static constexpr float kTapDistance = 10;
    static constexpr float kRepeatWindowSeconds = 10;
    static constexpr float kRepeatCheckSeconds = 1;
    static constexpr size_t kRepeatThreshold = 10;
    static constexpr int scannerMaxFindCount = 4;
    static constexpr float kJumpPower = 5;
    static constexpr float kJumpSeconds = 1;
    static constexpr float kPauseAfterArrival = 1;
    static constexpr int kVibrateMs = 50;
    static constexpr const char* SFX_WRONG = "fail_click";
    static constexpr const char* SFX_FIND = "OBJ_FIND_1 fix";
    static constexpr const char* SFX_FIND_2 = "OBJ_FIND_2";

    // How long a wrong-tap mark (and so the cooldown) lasts.
    float wrongMarkDuration = 1.5f;

    void SetParts(const FindRulerParts& parts) { parts_ = parts; }
    const FindRulerParts& parts() const { return parts_; }

    // Loads the stage's picture data and builds the play; false (logged) when the stage has no
    // picture data and no picture.
    bool Setup(const StageData& stageData) override;
    // The same with the picture data at hand.
    void Setup(const StageData& stageData, const PictureData& picData);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The touch facility's global tap and release.
    void OnFingerTap(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    // Where the finger's tap lands in the picture.
    TapHit GetItemUnderFinger(const engine::Finger& finger) const;
    TapHit GetItemAtWorldPoint(engine::Vec2 worldPoint) const;

    // Records a find (taps and scanner hits).
    void OnHiddenObjClick(HiddenObject& hiddenObject);
    void OnWantedItemClick(WantedHiddenObjectDisplay& entry);
    // Raises onWin the first time nothing is wanted any more.
    void CheckWinCondition();
    bool CanShowHint() const override;
    bool ShowHint() override;
    bool ShowHint(const HiddenObjectData& targetObject);
    // The earliest object in picture-data order still wanted; null when none.
    const HiddenObjectData* GetFirstUnfoundHiddenObjectData() const;
    HiddenObject* GetHiddenObject(const HiddenObjectData& data) const;
    bool ScanForHiddenObjects();
    void SetPowerupInUse(int itemId);
    void UseRadar(engine::Vec3 location);
    void EndScan();
    void ZoomOutToMax();

    bool CanPlayerInteract() const { return !isScanning_; }
    bool IsUsingPowerup() const { return powerupInUse_ != 0; }
    bool IsWrongClickCooldown() const { return isWrongClickCooldown_; }
    bool isScanning() const { return isScanning_; }
    bool hasWon() const { return winRaised_; }
    int PuzzleItemLayer() const;
    StagePictureSetup* PictureSetup() const { return parts_.pictureSetup; }
    const PictureData& picData() const { return picData_; }
    const StageData& stageData() const { return stageData_; }
    // sprite_names still wanted, in picture-data order.
    std::vector<std::string> WantedNames() const;
    WantedHiddenObjectDisplay* GetWantedEntry(const std::string& spriteName) const;
    HiddenObject* currentHintingItem() const { return currentHintingItem_.get(); }
    size_t wrongTapRecordCount() const { return clickedTimeRecord_.size(); }
    int foundEffectsRunning() const { return foundEffectsRunning_; }

    PlayEvent& WinEventHandler() override { return onWin; }
    PlayEvent& LoseEventHandler() override { return onLose; }
    PlayEvent& CompleteHintEventHandler() override { return onCompleteHint; }

    PlayEvent onWin;
    PlayEvent onLose;  // a stage has no lose condition: never raised
    PlayEvent onCompleteHint;
    engine::Event<HiddenObject*> onPictureClick;  // null for a wrong tap
    PlayEvent onGlobalClick;
    PlayEvent onPowerupUseStart;
    PlayEvent onPowerupUseEnd;
    // A wanted entry's hint bubble was pressed: the game screen decides whether to spend a hint.
    engine::Event<const HiddenObjectData&> onWantedItemClick;

private:
    void BuildWantedList();
    void SetZoomLimits();
    void RestoreSavedFinds();
    void PlaceWrongMark(engine::Vec3 worldPoint);
    bool ScanForFirstHintableObject(Direction direction);
    void OnScanReachPictureBound(Direction direction);
    void CheckRepeatedWrongTaps(float dt);
    float TimeSinceLoad() const;
    engine::Camera* TargetCamera() const;
    engine::Vec3 EntryWorldPoint(WantedHiddenObjectDisplay& entry) const;
    engine::Task CoEffectOnFoundObject(engine::Vec3 from, engine::Ref<WantedHiddenObjectDisplay> entry);
    StageSaveData& StageSave() const;

    FindRulerParts parts_;
    StageData stageData_;
    std::string stageLogKey_;
    PictureData picData_;
    std::vector<std::pair<std::string, engine::Ref<WantedHiddenObjectDisplay>>> createdWantedObjects_;
    std::vector<engine::Ref<WantedHiddenObjectDisplay>> allEntries_;
    engine::Ref<HiddenObject> currentHintingItem_;
    std::vector<float> clickedTimeRecord_;
    float timerCheckWrongClick_ = 0;
    float loadTime_ = 0;
    bool isScanning_ = false;
    bool isWrongClickCooldown_ = false;
    bool winRaised_ = false;
    int scanObjectCount_ = 0;
    int powerupInUse_ = 0;
    int foundEffectsRunning_ = 0;
    int starsInFlight_ = 0;  // found effects not yet at their wanted entry
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace qm
