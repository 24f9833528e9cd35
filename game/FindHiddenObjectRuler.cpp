/*
 * Runs one play of a hidden-object picture, from building the wanted list to raising the win.
 * Setup fills the list, and a tap or a scanner hit on an object then ends in OnHiddenObjClick,
 * which saves the find and starts a star effect whose landing checks for the win. Taps, hints, the
 * scanner and the radar share three pieces of state (isScanning_, powerupInUse_ and
 * currentHintingItem_) that decide what is allowed at a given moment. The unfound entries live in
 * createdWantedObjects_, so an empty list means the last object has been tapped, though its stars
 * may still be flying.
 */
#include "game/FindHiddenObjectRuler.h"

#include <algorithm>
#include <stdexcept>

#include "analytics/FirebaseManager.h"
#include "data/Const.h"
#include "data/StageResLoader.h"
#include "data/StageSaveData.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailEffect.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIAnim.h"
#include "game/CameraZoom.h"
#include "game/DragGuide.h"
#include "game/GameSkin.h"
#include "game/HiddenObject.h"
#include "game/ParticleDespawnOnFinish.h"
#include "game/PuzzleItemLayer.h"
#include "game/RadarPowerup.h"
#include "game/ScannerEffect.h"
#include "game/ScrollRectEnsureVisible.h"
#include "game/StagePictureSetup.h"
#include "game/TranstionAnimtatonControl.h"
#include "game/WantedHiddenObjectDisplay.h"
#include "game/WrongMark.h"
#include "services/AudioManager.h"

namespace qm {

namespace {

constexpr const char* kVibrateSetting = "VibrateSetting";
// Effects draw above the picture, its objects and the hand.
constexpr int kEffectOrder = 1100;

void PlaySfx(const char* name) { AudioManager::Instance().PlaySfx(name); }

}  // namespace

void FindHiddenObjectRuler::Awake() {
    // Wrong taps are timed from here through TimeSinceLoad, so the base has to be set before a tap
    // can arrive.
    loadTime_ = world().time().time();
    if (auto* gestures = engine::Gestures::Current()) {
        connections_.emplace_back(gestures->onFingerTap.Connect([this](engine::Finger& f) { OnFingerTap(f); }));
        connections_.emplace_back(gestures->onFingerUp.Connect([this](engine::Finger& f) { OnFingerUp(f); }));
    }
}

// The handlers capture a bare this, so they must be disconnected before the ruler goes away.
void FindHiddenObjectRuler::OnDestroy() { connections_.clear(); }

// The qm:: is needed: inside the class the plain name finds this method first, and it would call
// itself without end.
int FindHiddenObjectRuler::PuzzleItemLayer() const { return qm::PuzzleItemLayer(); }

float FindHiddenObjectRuler::TimeSinceLoad() const { return world().time().time() - loadTime_; }

engine::Camera* FindHiddenObjectRuler::TargetCamera() const {
    return parts_.camera ? parts_.camera : engine::Camera::main();
}

// Looked up by stageData_ on every call, so it refers to the right stage only once Setup has
// stored that.
StageSaveData& FindHiddenObjectRuler::StageSave() const { return User::GetStageSave(stageData_); }

// Returns false before touching any member when the picture data cannot be loaded, so a failed
// call leaves the ruler as it was.
bool FindHiddenObjectRuler::Setup(const StageData& stageData) {
    auto picData = StageResLoader::LoadStagePictureData(stageData.story_id, stageData.picture_name);
    if (!picData) {
        engine::Log::Error("Stage {} cannot be played: no picture data and no picture", stageData.GetLogKey());
        return false;
    }
    Setup(stageData, *picData);
    return true;
}

// The order matters: the stage is stored first because StageSave depends on it, the picture is set
// up before the list because the list is built from its objects, and the saved finds come after
// the list because they remove entries from it.
void FindHiddenObjectRuler::Setup(const StageData& stageData, const PictureData& picData) {
    stageData_ = stageData;
    stageLogKey_ = stageData.GetLogKey();
    picData_ = picData;
    if (parts_.pictureSetup) parts_.pictureSetup->Setup(picData_, stageData.picture_name);
    BuildWantedList();
    SetZoomLimits();
    RestoreSavedFinds();
    if (parts_.radarPowerup) parts_.radarPowerup->Setup(PuzzleItemLayer());
    if (parts_.scannerEffect) {
        if (parts_.pictureSetup) parts_.scannerEffect->SetPicture(parts_.pictureSetup->PictureRenderer());
        // Scanner hits take the same path as a tap on the object, so saving, sounds and the win
        // check are shared.
        connections_.emplace_back(parts_.scannerEffect->onScanHitHiddenObj.Connect(
            [this](HiddenObject& target) { OnHiddenObjClick(target); }));
        auto* border = parts_.pictureSetup ? parts_.pictureSetup->BorderRenderer() : nullptr;
        if (border) parts_.scannerEffect->Setup(border->transform().localScale().x);
    }
}

// Makes one strip entry per hidden object, in the picture's order. That order is kept in
// createdWantedObjects_ and decides which object a hint without a target picks.
void FindHiddenObjectRuler::BuildWantedList() {
    if (!parts_.pictureSetup) return;
    const auto& objects = parts_.pictureSetup->HiddenObjects();
    // Only the horizontal anchors, pivot and offset are centred; the vertical anchors and offset
    // keep their values. A longer list keeps its layout so that it can scroll.
    if (parts_.wantedObjGroup && objects.size() <= static_cast<size_t>(kCentredListMaxObjects))
        if (auto* rect = parts_.wantedObjGroup->GetComponent<engine::RectTransform>()) {
            // The short list sits in the middle of the strip.
            rect->SetAnchorMin({0.5f, rect->anchorMin().y});
            rect->SetAnchorMax({0.5f, rect->anchorMax().y});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
        }
    if (!parts_.wantedObjGroup) return;
    for (HiddenObject* hidden : objects) {
        auto* entry = WantedHiddenObjectDisplay::Create(*parts_.wantedObjGroup);
        entry->Setup(picData_, hidden->ObjData());
        entry->canShowHint = [this] { return CanShowHint(); };
        // Opening one entry's bubble raises the same event as lifting a finger, which reaches all
        // the entries.
        entry->closeOtherBubbles = [this] { onGlobalClick(); };
        connections_.emplace_back(entry->onClick.Connect([this](WantedHiddenObjectDisplay& e) { OnWantedItemClick(e); }));
        // Holds a Ref and not the bare pointer, because the connection can outlast the entry.
        connections_.emplace_back(onGlobalClick.Connect([ref = engine::Ref<WantedHiddenObjectDisplay>(entry)] {
            if (auto* e = ref.get()) e->OnGlobalClick();
        }));
        // Two lists with different lives: createdWantedObjects_ loses an entry when its object is
        // found, while allEntries_ keeps them all so that GetWantedEntry still finds those already
        // ticked off.
        createdWantedObjects_.emplace_back(hidden->ObjData().sprite_name, entry);
        allEntries_.emplace_back(entry);
        if (parts_.transtionAnim) parts_.transtionAnim->AddObjectAnim(*entry->gameObject().AddComponent<UIAnim>());
    }
}

// Derives the limits from the zoom the camera has on entry. With z = 9 and a maximum zoom of 3,
// ZoomMin is 3; a picture ratio of 1.5 gives ZoomMax 13.5, while a ratio of 0.8 would give 7.2 and
// is raised to 9, so the far limit never falls below the starting zoom. Calling it twice would
// start from the already widened zoom.
void FindHiddenObjectRuler::SetZoomLimits() {
    auto* zoom = parts_.cameraZoom;
    if (!zoom) return;
    const float z = zoom->Zoom;
    const float width = parts_.pictureSetup ? parts_.pictureSetup->PicturePixelSize().x : 0;
    zoom->ZoomMin = z / picData_.GetMaxZoom();
    zoom->ZoomMax = std::max(z * StagePictureSetup::GetRatioToDefaultPictureSize(width, kHorizontalMargin), z);
    // Starts fully zoomed out, applied at once and not through the Zoom field as ZoomOutToMax
    // does.
    zoom->SetZoom(zoom->ZoomMax);
}

// Replays an earlier play's finds without star effects, sounds or events: the picture restores its
// objects, then the matching entries are marked and leave the unfound list.
void FindHiddenObjectRuler::RestoreSavedFinds() {
    // A copy, so the loop does not depend on the save staying unchanged while the picture and the
    // entries are updated.
    const std::vector<std::string> names = StageSave().foundHiddenObjects;
    if (parts_.pictureSetup) parts_.pictureSetup->LoadSaveData(StageSave());
    for (const auto& name : names) {
        auto it = std::find_if(createdWantedObjects_.begin(), createdWantedObjects_.end(),
                               [&](const auto& e) { return e.first == name; });
        if (it == createdWantedObjects_.end()) {
            // A save from another version of the picture: the rest of the play still counts.
            FirebaseManager::LogException(std::runtime_error("Load save failed: wanted object " + name + " not found"));
            continue;
        }
        if (auto* entry = it->second.get()) entry->OnCorrect();
        createdWantedObjects_.erase(it);
    }
}

// Names still to be found, in list order; found ones have already left the list.
std::vector<std::string> FindHiddenObjectRuler::WantedNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : createdWantedObjects_) names.push_back(name);
    return names;
}

WantedHiddenObjectDisplay* FindHiddenObjectRuler::GetWantedEntry(const std::string& spriteName) const {
    for (const auto& ref : allEntries_)
        if (auto* e = ref.get(); e && e->ObjData().sprite_name == spriteName) return e;
    return nullptr;
}

// Three outcomes: a hidden object under the point, Wrong when the point touches only other
// colliders of the puzzle layer, and Outside when it touches none. Wrong taps are punished,
// Outside ones are not.
TapHit FindHiddenObjectRuler::GetItemAtWorldPoint(engine::Vec2 worldPoint) const {
    auto* physics = engine::Physics2D::CurrentOrNull();
    if (!physics) return {};
    // Results come topmost drawn first: of objects overlapping one point, the one on top wins.
    const auto hits = physics->OverlapPointAll(worldPoint, 1 << PuzzleItemLayer());
    for (auto* collider : hits)
        if (auto* hidden = collider->GetComponent<HiddenObject>()) return {TapResult::FoundHiddenObject, hidden};
    return {hits.empty() ? TapResult::Outside : TapResult::Wrong, nullptr};
}

TapHit FindHiddenObjectRuler::GetItemUnderFinger(const engine::Finger& finger) const {
    auto* camera = TargetCamera();
    if (!camera) return {};
    const engine::Vec3 world = finger.GetWorldPosition(kTapDistance, camera);
    return GetItemAtWorldPoint({world.x, world.y});
}

// The checks run from strongest to weakest. Touches that began on the interface and taps during a
// scan are dropped; a powerup waiting for its target then takes the tap; only after that do the
// wrong-tap cooldown and normal finding apply. A radar tap is therefore accepted even during the
// cooldown.
void FindHiddenObjectRuler::OnFingerTap(const engine::Finger& finger) {
    if (finger.startedOverGui || isScanning_) return;
    const TapHit hit = GetItemUnderFinger(finger);
    auto* camera = TargetCamera();
    const engine::Vec3 world = camera ? finger.GetWorldPosition(kTapDistance, camera) : engine::Vec3{};
    if (powerupInUse_ != 0) {
        // A tap outside the picture leaves the radar armed, so the player can aim again without
        // spending it.
        if (powerupInUse_ == Const::itemRadarId && hit.result != TapResult::Outside) UseRadar({world.x, world.y, 0});
        return;
    }
    if (isWrongClickCooldown_) return;
    if (hit.result == TapResult::FoundHiddenObject) {
        OnHiddenObjClick(*hit.hiddenObject);
    } else if (hit.result == TapResult::Wrong) {
        // Null tells listeners that the picture was tapped but nothing was found; a find passes
        // the object instead.
        onPictureClick(nullptr);
        PlaceWrongMark({world.x, world.y, 0});
        clickedTimeRecord_.push_back(TimeSinceLoad());
        PlaySfx(SFX_WRONG);
        FirebaseManager::LogEvent("Game_WrongObject_ScreenClick", "stage_number", stageLogKey_);
    }
}

void FindHiddenObjectRuler::OnFingerUp(const engine::Finger& /*finger*/) { onGlobalClick(); }

// Blocks normal taps until the mark reports that it has finished, which slows down blind tapping.
// The callback goes through a Ref because the ruler may be gone by then.
void FindHiddenObjectRuler::PlaceWrongMark(engine::Vec3 worldPoint) {
    auto* mark = WrongMark::Create(worldPoint, kEffectOrder, &gameObject());
    mark->duration = wrongMarkDuration;
    isWrongClickCooldown_ = true;
    mark->Show([self = engine::Ref<FindHiddenObjectRuler>(this)] {
        if (auto* ruler = self.get()) ruler->isWrongClickCooldown_ = false;
    });
}

// The single path for a find, whether by tap or scanner. The find is recorded and saved at once,
// before the stars land, so leaving during the effect does not lose it.
void FindHiddenObjectRuler::OnHiddenObjClick(HiddenObject& hiddenObject) {
    if (hiddenObject.isFound()) {
        // A scanner hit on an object the player found meanwhile: that find is already made.
        engine::Log::Warning("Hidden object is already found but is still making callback to game ruler");
        return;
    }
    hiddenObject.OnClick();
    const std::string name = hiddenObject.ObjData().sprite_name;
    auto it = std::find_if(createdWantedObjects_.begin(), createdWantedObjects_.end(),
                           [&](const auto& e) { return e.first == name; });
    // Without an unfound entry of that name there is nothing to tick off, so no effect, save or
    // event follows.
    if (it == createdWantedObjects_.end()) return;
    // Must come before the erase below: the entry's reference is handed to the effect, and erasing
    // destroys the pair that holds it.
    StartTask(CoEffectOnFoundObject(hiddenObject.transform().position(), it->second), "FoundEffect");
    createdWantedObjects_.erase(it);
    // Only finding the hinted object ends the hint; a different find leaves the hand and circle in
    // place.
    if (currentHintingItem_.get() == &hiddenObject) {
        if (parts_.dragGuide) parts_.dragGuide->HideDragGuide();
        hiddenObject.ToggleHintCircle(false);
        currentHintingItem_.reset();
    }
    // Raised on every find, even when no hint was showing.
    onCompleteHint();
    onPictureClick(&hiddenObject);
    StageSave().AddToFoundHiddenObjects(name);
    User::Save();
    engine::Log::Info("found " + name);
    PlaySfx(SFX_FIND);
    // Vibration counts as on when the setting has never been stored.
    if (engine::Engine::Current().prefs().GetInt(kVibrateSetting, 1) == 1)
        engine::Engine::Current().application().Vibrate(kVibrateMs);
}

// Finds where an interface entry lies in the world, so that stars can fly to it. The layout
// measures y down from the top and the camera up from the bottom: on a screen 1920 pixels high, an
// entry at y = 300 is passed on as 1620.
engine::Vec3 FindHiddenObjectRuler::EntryWorldPoint(WantedHiddenObjectDisplay& entry) const {
    auto* camera = TargetCamera();
    auto* rect = entry.GetComponent<engine::RectTransform>();
    if (!camera || !rect) return entry.transform().position();
    const engine::Vec2 topLeft = rect->ScreenCenterTopLeft();
    const engine::Vec3 world =
        camera->ScreenToWorldPoint({topLeft.x, static_cast<float>(camera->pixelHeight()) - topLeft.y, kTapDistance});
    return {world.x, world.y, 0};
}

// Flies stars from the found object to its entry, ticks the entry, checks for the win and bursts.
// The parameters are taken by value because the task runs on over many frames, after the caller's
// list element is erased. The entry or the trail may vanish during any wait, so both are looked up
// again after each one.
engine::Task FindHiddenObjectRuler::CoEffectOnFoundObject(engine::Vec3 from, engine::Ref<WantedHiddenObjectDisplay> entry) {
    // Two counters with different spans: starsInFlight_ drops when the stars land and gates the
    // win, while foundEffectsRunning_ drops only once the trail has been removed.
    ++foundEffectsRunning_;
    ++starsInFlight_;
    auto* trail = engine::GameObject::Create("StarTrail", &gameObject());
    trail->transform().SetPosition(from);
    auto* stars = trail->AddComponent<engine::ParticleEffect>();
    engine::ParticleEffect::Settings starSettings;
    starSettings.sprite = GameSkinSprite("star_full");
    starSettings.emissionRate = 40;
    starSettings.lifetime = 0.5f;
    starSettings.startSize = 0.3f;
    starSettings.minSpeed = 0.2f;
    starSettings.maxSpeed = 0.8f;
    starSettings.startColor = {1, 0.92f, 0.45f, 1};
    stars->SetSettings(starSettings);
    stars->SetSortingOrder(kEffectOrder);
    stars->Play();
    auto* ribbon = trail->AddComponent<engine::TrailEffect>();
    engine::TrailEffect::Settings ribbonSettings;
    ribbonSettings.startWidth = 0.25f;
    ribbonSettings.startColor = {1, 0.95f, 0.6f, 0.9f};
    ribbonSettings.endColor = {1, 0.95f, 0.6f, 0};
    ribbon->SetSettings(ribbonSettings);
    ribbon->SetSortingOrder(kEffectOrder);
    engine::Ref<engine::GameObject> trailRef(trail);

    if (auto* e = entry.get(); e && parts_.wantedObjScrollRect) {
        // Shared with the scroll callback, which may still fire after this task has stopped
        // waiting.
        auto done = std::make_shared<bool>(false);
        if (auto* rect = e->GetComponent<engine::RectTransform>())
            parts_.wantedObjScrollRect->TweenCenterOnItem(*rect, 2, [done] { *done = true; });
        else
            *done = true;
        // Also ends when the entry is gone; otherwise a scroll whose target was destroyed could
        // hold the task, and with it the win, for ever.
        auto scrolled = [done, entry] { return *done || !entry; };
        co_await engine::WaitUntil{scrolled};
    }
    if (auto* e = entry.get(); e && trailRef)
        engine::Tween::Jump(trailRef->transform(), EntryWorldPoint(*e), kJumpPower, 1, kJumpSeconds);
    // Waits the full jump time even when no jump was started, so the landing keeps the same
    // timing.
    co_await engine::WaitSeconds{kJumpSeconds};

    engine::Vec3 at = trailRef ? trailRef->transform().position() : from;
    if (auto* e = entry.get()) {
        e->OnCorrect();
        at = EntryWorldPoint(*e);
    }
    // The win waits for the stars of every find: an earlier find's landing after the last tap
    // would otherwise win while the last object's stars are still on their way.
    if (--starsInFlight_ == 0) CheckWinCondition();
    // The burst is an object of its own, since the trail is destroyed shortly and would take the
    // burst with it.
    auto* burst = engine::GameObject::Create("StarBurst", &gameObject());
    burst->transform().SetPosition(at);
    auto* burstFx = burst->AddComponent<engine::ParticleEffect>();
    engine::ParticleEffect::Settings burstSettings = starSettings;
    burstSettings.loop = false;
    burstSettings.duration = 1;
    // No steady emission: the particles come from the single Emit below.
    burstSettings.emissionRate = 0;
    burstSettings.minSpeed = 1.5f;
    burstSettings.maxSpeed = 3;
    burstFx->SetSettings(burstSettings);
    burstFx->SetSortingOrder(kEffectOrder);
    burstFx->Emit(24);
    burst->AddComponent<ParticleDespawnOnFinish>();
    PlaySfx(SFX_FIND_2);
    if (trailRef) {
        if (auto* s = trailRef->GetComponent<engine::ParticleEffect>()) s->Stop();
        if (auto* r = trailRef->GetComponent<engine::TrailEffect>()) r->SetEmitting(false);
    }
    // Emission has stopped, and the pause leaves the remaining stars and ribbon time to fade
    // before the trail is destroyed.
    co_await engine::WaitSeconds{kPauseAfterArrival};
    if (trailRef) engine::GameObject::Destroy(trailRef.get());
    --foundEffectsRunning_;
}

void FindHiddenObjectRuler::CheckWinCondition() {
    if (!createdWantedObjects_.empty() || winRaised_) return;
    // Several found effects end after the list is empty; the play is won once.
    winRaised_ = true;
    // Cleared before onWin, so listeners already see an empty save and a replay does not begin
    // with everything found.
    StageSave().ResetFoundObjects();
    onWin();
}

void FindHiddenObjectRuler::OnWantedItemClick(WantedHiddenObjectDisplay& entry) { onWantedItemClick(entry.ObjData()); }

// Asked by the entries; false during a scan or while another hint is showing.
bool FindHiddenObjectRuler::CanShowHint() const { return !isScanning_ && !currentHintingItem_; }

// The front of the unfound list, so hints follow the picture's order. Null when nothing is left or
// the picture does not know the name.
const HiddenObjectData* FindHiddenObjectRuler::GetFirstUnfoundHiddenObjectData() const {
    if (createdWantedObjects_.empty()) return nullptr;
    auto* hidden = parts_.pictureSetup ? parts_.pictureSetup->GetHiddenObject(createdWantedObjects_.front().first) : nullptr;
    return hidden ? &hidden->ObjData() : nullptr;
}

HiddenObject* FindHiddenObjectRuler::GetHiddenObject(const HiddenObjectData& data) const {
    auto* hidden = parts_.pictureSetup ? parts_.pictureSetup->GetHiddenObject(data.sprite_name) : nullptr;
    if (!hidden) engine::Log::Error("Cannot find hidden object [" + data.sprite_name + "]");
    return hidden;
}

// The hint without a chosen target. It also refuses while a powerup waits for its target, a check
// that the overload below does not make.
bool FindHiddenObjectRuler::ShowHint() {
    if (createdWantedObjects_.empty() || isScanning_ || powerupInUse_ != 0) return false;
    const HiddenObjectData* first = GetFirstUnfoundHiddenObjectData();
    return first && ShowHint(*first);
}

bool FindHiddenObjectRuler::ShowHint(const HiddenObjectData& targetObject) {
    if (createdWantedObjects_.empty() || isScanning_ || currentHintingItem_) return false;
    auto* hidden = parts_.pictureSetup ? parts_.pictureSetup->GetHiddenObject(targetObject.sprite_name) : nullptr;
    // A found object would hold the hint for ever: no find would ever end it.
    if (!hidden || hidden->isFound()) {
        engine::Log::Error("Hint cannot find unfound hidden object");
        return false;
    }
    currentHintingItem_ = hidden;
    const engine::Vec3 at = hidden->transform().position();
    // The same point twice makes the hand rest on the object instead of moving.
    if (parts_.dragGuide) parts_.dragGuide->ShowDragGuide(at, at, false);
    hidden->ToggleHintCircle(true);
    ZoomOutToMax();
    return true;
}

// Starts the scanner powerup. The flag goes up before the first pass, because a pass with nothing
// to aim at lowers it again through EndScan.
bool FindHiddenObjectRuler::ScanForHiddenObjects() {
    if (isScanning_ || powerupInUse_ != 0) return false;
    isScanning_ = true;
    scanObjectCount_ = scannerMaxFindCount;
    if (!ScanForFirstHintableObject(Direction::Down)) return false;
    onPowerupUseStart();
    ZoomOutToMax();
    return true;
}

// One sweep, aimed at the first object not yet found. The target is chosen afresh each time, so an
// object found during the last sweep is passed over. The count drops before the target is sought.
bool FindHiddenObjectRuler::ScanForFirstHintableObject(Direction direction) {
    --scanObjectCount_;
    HiddenObject* target = nullptr;
    if (parts_.pictureSetup)
        for (HiddenObject* hidden : parts_.pictureSetup->HiddenObjects())
            if (!hidden->isFound()) {
                target = hidden;
                break;
            }
    if (!target || !parts_.scannerEffect) {
        EndScan();
        return false;
    }
    parts_.scannerEffect->Scan(direction, target, [self = engine::Ref<FindHiddenObjectRuler>(this)](Direction d) {
        if (auto* ruler = self.get()) ruler->OnScanReachPictureBound(d);
    });
    return true;
}

// Turns the sweep round at the picture's edge until the count is used up. With scannerMaxFindCount
// = 3 the sweeps go down, up, down: the count reads 2, 1 and 0 after they start, and the third
// edge ends the scan.
void FindHiddenObjectRuler::OnScanReachPictureBound(Direction direction) {
    if (scanObjectCount_ <= 0) {
        EndScan();
        return;
    }
    ScanForFirstHintableObject(direction == Direction::Down ? Direction::Up : Direction::Down);
}

// While the id is not 0, normal taps neither find objects nor count as wrong. Only the radar gets
// a guide and the start event here.
void FindHiddenObjectRuler::SetPowerupInUse(int itemId) {
    powerupInUse_ = itemId;
    if (itemId != Const::itemRadarId) return;
    if (parts_.radarUseGuide) parts_.radarUseGuide->SetActive(true);
    onPowerupUseStart();
    ZoomOutToMax();
}

// Clearing powerupInUse_ and setting isScanning_ together keeps taps blocked without a gap. The
// item is spent here, when it is aimed, not when it is armed.
void FindHiddenObjectRuler::UseRadar(engine::Vec3 location) {
    powerupInUse_ = 0;
    isScanning_ = true;
    User::AddItemById(Const::itemRadarId, -1);
    if (parts_.radarPowerup)
        parts_.radarPowerup->Scan(location, [self = engine::Ref<FindHiddenObjectRuler>(this)] {
            if (auto* ruler = self.get()) ruler->EndScan();
        });
    else
        EndScan();
    if (parts_.radarUseGuide) parts_.radarUseGuide->SetActive(false);
}

// Shared end of the scanner and the radar: taps and hints work again before listeners hear of it.
void FindHiddenObjectRuler::EndScan() {
    isScanning_ = false;
    onPowerupUseEnd();
}

// Writes only the wanted zoom; it does not resize the camera itself.
void FindHiddenObjectRuler::ZoomOutToMax() {
    if (parts_.cameraZoom) parts_.cameraZoom->Zoom = parts_.cameraZoom->ZoomMax;
}

void FindHiddenObjectRuler::Update() { CheckRepeatedWrongTaps(world().time().deltaTime()); }

// Reports a burst of wrong taps. The record is looked at once per kRepeatCheckSeconds rather than
// every frame; taps older than the window are dropped first, and those left are counted. If the
// window were 10 seconds, a tap at 5 would still count at 15 but not at 16.
void FindHiddenObjectRuler::CheckRepeatedWrongTaps(float dt) {
    timerCheckWrongClick_ += dt;
    if (timerCheckWrongClick_ < kRepeatCheckSeconds) return;
    const float now = TimeSinceLoad();
    std::erase_if(clickedTimeRecord_, [now](float t) { return now - t > kRepeatWindowSeconds; });
    if (clickedTimeRecord_.size() >= kRepeatThreshold) {
        FirebaseManager::LogEvent("Game_WrongObject_RepeatedClick", "stage_number", stageLogKey_);
        // Emptied after a report so the same taps are not reported again at the next check.
        clickedTimeRecord_.clear();
    }
    timerCheckWrongClick_ = 0;
}

}  // namespace qm
