/*
 * Runs a timed picking game as a state machine. SetParts supplies the widgets; Setup builds the
 * field and calls Init, which connects input and starts the countdown, and the countdown's
 * callback opens play. Taps then go through TapAt either to a picker or to a penalty, and
 * OnClickObjectPicker compares the picked name with the wanted strip. When the clock runs out the
 * result panel takes over, and its revive event leads back through another countdown. Most input
 * is judged only in the Playing state, so every path that interrupts play must change the state
 * and restore it.
 */
#include "endless/EndlessController.h"

#include <algorithm>

#include "ads/AdPlacement.h"
#include "ads/AdsManager.h"
#include "analytics/FirebaseManager.h"
#include "endless/EndLessResultStage.h"
#include "endless/EndlessObjectPicker.h"
#include "endless/EndlessRenderObjectPicker.h"
#include "endless/EndlessTexts.h"
#include "endless/EndlessTimeCount.h"
#include "endless/EndlessWantedObjectDisplay.h"
#include "endless/ModeSelectController.h"
#include "endless/TextEffectDisplay.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Manager.h"
#include "game/GameSkin.h"
#include "game/WrongMark.h"

namespace qm {

namespace {

constexpr int kEffectOrder = 50;
// Must outlast the star burst: 0.2 s of emission plus 0.5 s of particle life is 0.7 s, well inside
// these 3 s.
constexpr float kCorrectEffectSeconds = 3;

}  // namespace

// The widgets are copied to Refs first and parts is moved last, since the lines above still read
// it. parts_ stays in use for the two factories and the canvas, which have no member of their own.
void EndlessController::SetParts(Parts parts) {
    wantedGroup_ = parts.wantedObjectGroup;
    result_ = parts.resultStage;
    textScore_ = parts.textScore;
    field_ = parts.renderObject;
    back_ = parts.back;
    shop_ = parts.shop;
    camera_ = parts.camera;
    clock_ = parts.timeCount;
    textLayer_ = parts.textEffectLayer;
    parts_ = std::move(parts);
}

EndlessRenderObjectPicker* EndlessController::renderObject() const { return field_.get(); }
EndlessTimeCount* EndlessController::timeCount() const { return clock_.get(); }
EndLessResultStage* EndlessController::resultStage() const { return result_.get(); }
engine::Camera* EndlessController::camera() const { return camera_.get(); }

// Slots whose display is gone are skipped, so an index in the result need not equal the slot's
// index in the strip.
std::vector<std::string> EndlessController::WantedNames() const {
    std::vector<std::string> names;
    for (const auto& w : objectsWanted_)
        if (w) names.push_back(w->KeyName());
    return names;
}

// Connects only the back and shop buttons; the input that plays the run is connected in Init.
void EndlessController::Start() {
    if (back_) connections_.emplace_back(back_->onClick.Connect([this] { ClickBack(); }));
    if (shop_) {
        // Without a shop screen in this build the button would only freeze the run.
        const bool hasShop = engine::Engine::Current().scenes().HasBuilder(SHOP_SCENE_NAME);
        shop_->gameObject().SetActive(hasShop);
        connections_.emplace_back(shop_->onClick.Connect([this] { ClickShop(); }));
    }
    FirebaseManager::LogEvent("DOD_Cgame_Show");
    FirebaseManager::LogScreenView("DOD_Cgame", "Main");
}

void EndlessController::Setup(const IMiniGameData& stageData) {
    // The pointer form of dynamic_cast gives null for another stage type instead of throwing, and
    // data_ then keeps what it held.
    if (const auto* endless = dynamic_cast<const EndlessStageData*>(&stageData)) data_ = *endless;
    else engine::Log::Error("Endless run: {} is no endless stage; the default stage is played", stageData.KeyName());
    if (field_) {
        field_->Setup(data_);
        field_->Render();
    }
    // The field is rendered before this call because the countdown's callback asks it for the
    // first wanted sprite.
    Init();
}

void EndlessController::Init() {
    // A second pass would connect every handler again, and one tap would then be judged and
    // charged twice.
    if (initialised_) return;
    initialised_ = true;
    if (auto* gestures = engine::Gestures::Current()) {
        connections_.emplace_back(gestures->onFingerTap.Connect([this](engine::Finger& f) { OnFingerTap(f); }));
        connections_.emplace_back(gestures->onFingerUpdate.Connect([this](engine::Finger& f) { OnFingerUpdate(f); }));
        connections_.emplace_back(gestures->onFingerUp.Connect([this](engine::Finger& f) { OnFingerUp(f); }));
    }
    if (field_) {
        connections_.emplace_back(field_->onClickObjectPicker.Connect(
            [this](EndlessObjectPicker* picker, engine::Vec3 at) { OnClickObjectPicker(picker, at); }));
        // Takes the time for a wrong pick. OnClickObjectPicker shows the matching text but leaves
        // the clock alone.
        connections_.emplace_back(field_->onWrongPick.Connect([this](EndlessObjectPicker*) {
            if (clock_) clock_->SetTimeSec(clock_->TimeSec() - kPenaltySeconds);
        }));
    }
    if (clock_) connections_.emplace_back(clock_->onTimeOut.Connect([this] { OnTimeOut(); }));
    if (result_) {
        connections_.emplace_back(result_->onPlayAgain.Connect([this] { playAgain.Invoke(); }));
        connections_.emplace_back(result_->onRevive.Connect([this] { OnRevive(); }));
    }
    if (textScore_) textScore_->SetText(endless_texts::Score(score_));
    // Without a clock the state stays NotSet, and taps and holds are ignored.
    if (!clock_) return;
    clock_->Setup(data_.Time());
    engine::Ref<EndlessController> self(this);
    // The first wanted slot is created when the countdown ends, so the strip gives nothing away
    // beforehand.
    clock_->StartCountTime([self] {
        if (!self) return;
        self->CreateWantedObjectDisplay();
        self->SetState(GameState::Playing);
        engine::Log::Info("endless: go, {} s", self->clock_ ? self->clock_->TimeSec() : 0);
    });
    // Relies on the callback coming later: if it ran inside StartCountTime, its Playing state
    // would be overwritten here.
    SetState(GameState::CountTimeBeforeStart);
}

// Only colliders on the picker layer are asked for, and those without a picker component are
// passed over. Where pickers overlap, the first one in the order physics returns them wins.
EndlessObjectPicker* EndlessController::PickerAt(engine::Vec2 world) const {
    auto* physics = engine::Physics2D::CurrentOrNull();
    if (!physics) return nullptr;
    for (auto* collider : physics->OverlapPointAll(world, 1 << EndlessObjectPicker::kPickerLayer))
        if (auto* picker = collider->GetComponent<EndlessObjectPicker>()) return picker;
    return nullptr;
}

void EndlessController::OnFingerTap(const engine::Finger& finger) {
    // Taps on the strip, the clock or the buttons belong to the interface.
    if (finger.startedOverGui || !camera_) return;
    TapAt(finger.GetWorldPosition(kTapDistance, camera_.get()));
}

void EndlessController::TapAt(engine::Vec3 world) {
    // The cooldown after a wrong tap blocks right picks too, which stops rapid tapping all over
    // the field.
    if (state_ != GameState::Playing || isWrongClickCooldown_) return;
    // Depth is flattened to 0, so marks and texts lie in one plane whatever distance the tap was
    // projected at.
    const engine::Vec3 position{world.x, world.y, 0};
    if (EndlessObjectPicker* picker = PickerAt({world.x, world.y})) {
        picker->OnClick(position);
        return;
    }
    SpawnWrongMark(position);
    ShowTextEffectTime(-kPenaltySeconds, position + engine::Vec3{0, kEffectLift, 0});
    // An empty tap has no picker to report it, so the time is taken here directly: 40 s left
    // becomes 35.
    if (clock_) clock_->SetTimeSec(clock_->TimeSec() - kPenaltySeconds);
    LogPick("empty tap", "");
}

// Judges one picked object by its sprite name; the first wanted slot with the same name counts.
// The state is tested again because this method is public and can be reached without TapAt.
void EndlessController::OnClickObjectPicker(EndlessObjectPicker* picker, engine::Vec3 position) {
    if (!picker || state_ != GameState::Playing) return;
    const std::string name = picker->SpriteName();
    EndlessWantedObjectDisplay* match = nullptr;
    for (const auto& w : objectsWanted_)
        if (w && w->KeyName() == name) {
            match = w.get();
            break;
        }
    // What the picked picture was worth and where it stood, before the field swaps or drops it.
    const int points = picker->Score();
    const engine::Vec3 at = picker->transform().position();
    const auto sprite = picker->Sprite();
    const float halfHeight = sprite ? sprite->worldSize().y / 2 : 0;
    if (match) match->OnPickCorrect();
    picker->OnPickResult(match != nullptr);
    if (match) {
        // Tested before the increment, so the sixth right pick adds the second slot and the
        // fifteenth the third, which fills the strip to kMaxWanted.
        if (correctAnwer_ == 5 || correctAnwer_ == 14) CreateWantedObjectDisplay();
        ++correctAnwer_;
        score_ += points;
        if (textScore_) textScore_->SetText(endless_texts::Score(score_));
        // The text starts half a unit above the picture's top edge: for a sprite 2 units tall, 1 +
        // 0.5 = 1.5 above its centre.
        ShowTextEffectScore(points, at + engine::Vec3{0, halfHeight + 0.5f, 0});
        StartCorrectEffect(at);
        LogPick("right pick", name);
        return;
    }
    SpawnWrongMark(position);
    // Only the text is shown here. The clock is changed by the onWrongPick handler from Init, and
    // subtracting here as well would charge the pick twice.
    ShowTextEffectTime(-kPenaltySeconds, position + engine::Vec3{0, kEffectLift, 0});
    FirebaseManager::LogEvent("DOD_Cgame_Item_Wrong_Tap");
    LogPick("wrong pick", name);
}

// An empty name drops its leading space too. Time below zero is logged as 0, for example 3 - 5 =
// -2.
void EndlessController::LogPick(const char* what, const std::string& name) const {
    engine::Log::Info("endless: {}{}{}, score {}, {} s left", what, name.empty() ? "" : " ", name, score_,
                      clock_ ? std::max(0, clock_->TimeSec()) : 0);
}

void EndlessController::OnTimeOut() {
    engine::Log::Info("endless: time out, score {}", score_);
    if (result_) result_->ShowResult();
    SetState(GameState::Timeout);
    // Once the state has left Playing, OnFingerUp returns early, so a shake under way has to be
    // ended here together with its flag and hold time.
    if (field_) field_->StopShakeObject();
    isShakeObjectPicker_ = false;
    holdScreenTime_ = 0;
}

// Score, wanted strip and right-pick count carry over; only time is added. The state stays out of
// Playing until the new countdown ends, so taps made during it do nothing.
void EndlessController::OnRevive() {
    if (!clock_) return;
    SetState(GameState::Timeout);
    clock_->SetTimeSec(clock_->TimeSec() + kReviveSeconds);
    engine::Ref<EndlessController> self(this);
    clock_->StartCountTime([self] {
        if (self) self->SetState(GameState::Playing);
    });
    engine::Log::Info("endless: revive, {} s", clock_->TimeSec());
}

// Does nothing when the strip is full or the group or factory is missing. The current size serves
// as the new slot's index, giving 0, 1 and 2.
void EndlessController::CreateWantedObjectDisplay() {
    if (!wantedGroup_ || !parts_.makeWanted || objectsWanted_.size() >= kMaxWanted) return;
    EndlessWantedObjectDisplay* wanted = parts_.makeWanted(*wantedGroup_, static_cast<int>(objectsWanted_.size()));
    if (!wanted) return;
    // Filled before it joins objectsWanted_, so the names collected for the choice are those of
    // the other slots only.
    SetupWantedDisplay(wanted);
    // A right pick refills the same slot, so the strip never shrinks as objects are found.
    connections_.emplace_back(wanted->onPickCorrect.Connect([this](EndlessWantedObjectDisplay* w) { SetupWantedDisplay(w); }));
    objectsWanted_.emplace_back(wanted);
}

// Passes the field the names now on the strip, joined without a separator: "cup" and "key" become
// "cupkey". When a slot is refilled it is still in the list, so the name just found is included.
void EndlessController::SetupWantedDisplay(EndlessWantedObjectDisplay* wanted) {
    if (!wanted || !field_) return;
    std::string unValid;
    for (const auto& w : objectsWanted_)
        if (w) unValid += w->KeyName();
    wanted->Setup(field_->GetSpriteForWanted(unValid));
    engine::Log::Info("endless: wanted {}", wanted->KeyName());
}

// The sign picks the style: -5 is shown as a loss, a positive number as a gain.
void EndlessController::ShowTextEffectTime(int time, engine::Vec3 position) {
    PlaceTextEffect(endless_texts::TimeEffect(time), time > 0, position);
}

void EndlessController::ShowTextEffectScore(int score, engine::Vec3 position) {
    PlaceTextEffect(endless_texts::ScoreEffect(score), score > 0, position);
}

// Without a camera or canvas the text is still shown, at the place the factory gave it.
void EndlessController::PlaceTextEffect(const std::string& msg, bool isIncrease, engine::Vec3 position) {
    if (!textLayer_ || !parts_.makeTextEffect) return;
    TextEffectDisplay* effect = parts_.makeTextEffect(*textLayer_);
    if (!effect) return;
    // From the field's world point to the layer's units, centred on the screen.
    if (camera_ && parts_.canvas) {
        const engine::Vec3 screen = camera_->WorldToScreenPoint(position);
        // A scale of zero or less is replaced by 1, as the lines below divide by it.
        const float scale = parts_.canvas->scaleFactor() > 0 ? parts_.canvas->scaleFactor() : 1;
        const float w = static_cast<float>(camera_->pixelWidth()), h = static_cast<float>(camera_->pixelHeight());
        // Kept whole on screen near the edges.
        if (auto* rect = effect->GetComponent<engine::RectTransform>()) {
            const engine::Vec2 half{rect->sizeDelta().x / 2, rect->sizeDelta().y / 2};
            // Example: on a screen 1080 pixels wide at scale 2, a point at pixel 1000 gives (1000
            // - 540) / 2 = 230. A text 100 units wide may go no further than 270 - 50 = 220, so it
            // is placed at 220.
            const float x = std::clamp((screen.x - w / 2) / scale, -w / 2 / scale + half.x, w / 2 / scale - half.x);
            const float y = std::clamp((screen.y - h / 2) / scale, -h / 2 / scale + half.y, h / 2 / scale - half.y);
            rect->SetAnchoredPosition({x, y});
        }
        // Converts 0.3 world units to layer units. With 1920 pixels of height and an orthographic
        // size of 5, one unit is 192 pixels, so at scale 2 the rise is 0.3 * 192 / 2 = 28.8.
        effect->rise = 0.3f * camera_->pixelHeight() / (2 * camera_->orthographicSize()) / scale;
    }
    effect->Show(msg, isIncrease);
}

void EndlessController::SpawnWrongMark(engine::Vec3 position) {
    WrongMark* mark = WrongMark::Create(position, kEffectOrder, &gameObject());
    mark->duration = kWrongMarkSeconds;
    // Set before Show, whose callback clears it, so the cooldown lasts as long as the mark does.
    isWrongClickCooldown_ = true;
    engine::Ref<EndlessController> self(this);
    mark->Show([self] {
        if (self) self->isWrongClickCooldown_ = false;
    });
}

void EndlessController::StartCorrectEffect(engine::Vec3 position) {
    auto* object = engine::GameObject::Create("StartEffect", &gameObject());
    object->transform().SetPosition(position);
    auto* stars = object->AddComponent<engine::ParticleEffect>();
    engine::ParticleEffect::Settings settings;
    settings.sprite = GameSkinSprite("star_full");
    // At 60 per second for the 0.2 s duration, one burst is about 12 stars.
    settings.emissionRate = 60;
    settings.lifetime = 0.5f;
    settings.startSize = 0.25f;
    settings.minSpeed = 0.5f;
    settings.maxSpeed = 1.5f;
    settings.startColor = {1, 0.92f, 0.45f, 1};
    settings.loop = false;
    settings.duration = 0.2f;
    stars->SetSettings(settings);
    stars->SetSortingOrder(kEffectOrder);
    stars->Play();
    // The object may be destroyed before the delay is over, so the callback tests a Ref instead of
    // keeping the raw pointer.
    engine::Ref<engine::GameObject> done(object);
    engine::Tween::DelayedCall(kCorrectEffectSeconds, [done] {
        if (done) engine::GameObject::Destroy(done.get());
    }).SetTarget(this);
}

// Starts the shake once per hold, either at the first movement or after holding long enough. With
// frames of 0.1 s and the default limit of 0.35, a still finger reaches it on the fourth frame, at
// 0.4.
void EndlessController::OnFingerUpdate(const engine::Finger& finger) {
    if (state_ != GameState::Playing) return;
    holdScreenTime_ += engine::World::Current().time().deltaTime();
    const bool moved = finger.ScreenDelta().x != 0 || finger.ScreenDelta().y != 0;
    if ((holdScreenTime_ > holdToShakeObjectTime || moved) && !isShakeObjectPicker_) {
        isShakeObjectPicker_ = true;
        if (field_) field_->ShakeObjects();
    }
}

void EndlessController::OnFingerUp(const engine::Finger& /*finger*/) {
    if (state_ != GameState::Playing) return;
    // Reset on release, so several short taps do not add up to a hold.
    holdScreenTime_ = 0;
    if (isShakeObjectPicker_) {
        if (field_) field_->StopShakeObject();
        isShakeObjectPicker_ = false;
    }
}

// Has no state test, so leaving also works during the countdown. The leaving itself is in Back,
// which runs from the ad's callback.
void EndlessController::ClickBack() {
    engine::Ref<EndlessController> self(this);
    AdsManager::Instance().ShowInterstitialIfDue(AdPlacement::ADMOB_StartQuit_MiniDOD_Interstitial, [self] {
        if (self) self->Back();
    });
}

void EndlessController::Back() {
    FirebaseManager::LogEvent("DOD_Cgame_Btn_Back_Tap");
    Manager::Load(ModeSelectController::MODESELECT_SCENE_NAME);
}

void EndlessController::ClickShop() {
    // Refused outside Playing, because closing the shop sets Playing and would otherwise cut short
    // a countdown or reopen a finished run.
    if (state_ != GameState::Playing) return;
    SetState(GameState::Pause);
    if (clock_) clock_->ToggleCountTime(true);
    engine::Ref<EndlessController> self(this);
    // The callback undoes both steps above, letting the clock run before taps count again.
    Manager::Add(SHOP_SCENE_NAME, {}, {}, [self] {
        if (!self) return;
        if (self->clock_) self->clock_->ToggleCountTime(false);
        self->SetState(GameState::Playing);
    });
    FirebaseManager::LogEvent("DOD_Cgame_Btn_Shop_Tap");
}

}  // namespace qm
