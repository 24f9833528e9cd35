/*
 * Draws ads over the game from a single component that owns a canvas with two layers, the banner
 * strips and the full-screen sheet above them. Build makes the sheet once and hides it; Present
 * fills and shows it, Update runs its countdown, and CloseFullScreen hides it and gives the game
 * its time scale back. Banners work by polling: AddBanner only records a weak reference, and
 * UpdateBanners compares the shared banner state with what each strip shows on every update. The
 * ad object hears of opening, reward and closing through its Presenter calls, made after the
 * presenter's own state has been updated.
 */
#include "sdk/AdPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm::sdk {

namespace {

// Canvas units: the sheet is laid out on a 1080-wide canvas whatever the screen.
constexpr float kCanvasWidth = 1080;
constexpr float kTopBarHeight = 150;
constexpr float kCloseSize = 110;
constexpr float kProgressHeight = 14;
// Banner sizes are in dp; a full-width banner spans 360 dp.
constexpr float kCanvasUnitsPerDp = kCanvasWidth / 360;
constexpr engine::Color kSheetColor{0.04f, 0.04f, 0.05f, 1};
constexpr engine::Color kBarColor{0, 0, 0, 0.55f};
constexpr engine::Color kBadgeColor{0.98f, 0.78f, 0.16f, 1};
constexpr engine::Color kCloseColor{0.12f, 0.12f, 0.14f, 0.85f};
constexpr engine::Color kProgressColor{0.30f, 0.78f, 0.42f, 1};
constexpr engine::Color kStripColor{0.10f, 0.10f, 0.12f, 1};

engine::Ref<AdPresenter>& Live() {
    static engine::Ref<AdPresenter> presenter;  // reads null once its world is gone
    return presenter;
}

engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent) {
    auto* object = engine::GameObject::Create(name, parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    object->AddComponent<engine::RectTransform>();
    return object;
}

// There is no null check, so the object must already have a RectTransform; UiObject adds one to
// everything it makes.
engine::RectTransform& Rect(engine::GameObject& object) { return *object.GetComponent<engine::RectTransform>(); }

// Anchored to a corner or edge of the parent: anchor and pivot are the same point.
void Anchor(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset) {
    // Because the pivot equals the anchor, the object lies inside the parent's edge and the offset
    // moves it from there. The close button, at {1, 0.5} with offset -24, ends 24 units short of
    // the bar's right edge.
    auto& rect = Rect(object);
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
}

engine::Text* Label(engine::GameObject& parent, const std::string& name, int fontSize, engine::Color color) {
    auto* object = UiObject(name, &parent);
    Rect(*object).Stretch();
    auto* text = object->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(color);
    // A label covers its whole parent, so it must let touches through; otherwise the one on the
    // close button would take the tap meant for the button.
    text->SetRaycastTarget(false);
    return text;
}

std::shared_ptr<const engine::Sprite> SpriteOf(const AdPicture& picture, const std::string& name) {
    // The surface below reads width * height * 4 bytes straight from the vector, so a buffer of
    // another length must be refused or SDL would read past its end.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
        return nullptr;
    // SDL borrows these pixels instead of copying them, so the picture must outlive the surface.
    // Freeing the surface leaves the vector's memory alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::Log::Error("Mobile Ads: cannot wrap the creative {}: {}", name, SDL_GetError());
        return nullptr;
    }
    auto texture = engine::Texture::FromSurface(surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    return engine::Sprite::Create(std::move(texture), {}, {0.5f, 0.5f}, 100, name);
}

bool Rewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

}  // namespace

// Null means there is no running world to hold the overlay, so callers must check the result.
AdPresenter* AdPresenter::Ensure() {
    if (auto* live = Current()) return live;
    if (!engine::World::CurrentOrNull()) return nullptr;
    auto* object = engine::GameObject::Create("MobileAdsOverlay");
    object->MarkPersistent();
    return object->AddComponent<AdPresenter>();
}

AdPresenter* AdPresenter::Current() {
    AdPresenter* live = Live().get();
    // A presenter already marked for destruction counts as gone, which lets Ensure make a new one
    // before the old one has been removed.
    return live && !live->IsDestroyRequested() ? live : nullptr;
}

bool AdPresenter::BlocksGameInput() {
    const AdPresenter* live = Current();
    if (!live) return false;
    // If the ad closes on frame 120, this stays true for the rest of frame 120 and turns false on
    // 121, unless another ad has opened.
    return live->showingFullScreen() || live->closedOnFrame_ == live->world().time().frameCount();
}

void AdPresenter::Awake() {
    // A second presenter removes itself before Build, so it never gets a sheet and its Present
    // refuses ads. Its OnDestroy leaves Live alone, since that still points to the first one.
    if (Current() && Current() != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Live() = this;
    Build();
}

void AdPresenter::OnDestroy() {
    // The game must not stay frozen with the overlay gone.
    if (showing_) world().time().SetTimeScale(gameTimeScale_);
    if (Live().get() == this) Live().reset();
}

void AdPresenter::Build() {
    auto& root = gameObject();
    root.SetLayer(engine::LayerMask::NameToLayer("UI"));
    if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(kSortingOrder);
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({kCanvasWidth, 1920});
    // On a screen 1440 pixels wide one canvas unit is 1440 / 1080, or 1.33 pixels, whatever the
    // height; AnchoredBannerHeightPixels relies on the same ratio.
    scaler->SetMatchWidthOrHeight(0);  // by width: a strip spans the screen on every shape
    canvas_ = canvas;

    auto* banners = UiObject("Banners", &root);
    Rect(*banners).Stretch();
    bannerRoot_ = banners;

    // The sheet: drawn last, so above the banners; its backdrop takes every touch.
    auto* sheet = UiObject("AdSheet", &root);
    Rect(*sheet).Stretch();
    auto* backdrop = sheet->AddComponent<engine::Image>();
    backdrop->SetColor(kSheetColor);
    backdrop->SetRaycastTarget(true);

    auto* creative = UiObject("Creative", sheet);
    Rect(*creative).Stretch();
    auto* picture = creative->AddComponent<engine::Image>();
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
    creative_ = picture;

    auto* bar = UiObject("TopBar", sheet);
    auto& barRect = Rect(*bar);
    barRect.SetAnchorMin({0, 1});
    barRect.SetAnchorMax({1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetSizeDelta({0, kTopBarHeight});
    barRect.SetAnchoredPosition({0, 0});
    auto* barImage = bar->AddComponent<engine::Image>();
    barImage->SetColor(kBarColor);
    barImage->SetRaycastTarget(false);

    auto* badge = UiObject("AdBadge", bar);
    Anchor(*badge, {0, 0.5f}, {96, 60}, {36, 0});
    auto* badgeImage = badge->AddComponent<engine::Image>();
    badgeImage->SetColor(kBadgeColor);
    badgeImage->SetRaycastTarget(false);
    badge_ = Label(*badge, "Label", 38, engine::Color::Black());
    badge_->SetText("Ad");
    badge_->SetBold(true);

    auto* countdownObject = UiObject("Countdown", bar);
    Anchor(*countdownObject, {0.5f, 0.5f}, {600, kTopBarHeight}, {0, 0});
    countdown_ = Label(*countdownObject, "Label", 44, engine::Color::White());

    auto* close = UiObject(kCloseButtonName, bar);
    Anchor(*close, {1, 0.5f}, {kCloseSize, kCloseSize}, {-24, 0});
    auto* closeImage = close->AddComponent<engine::Image>();
    closeImage->SetColor(kCloseColor);
    auto* button = close->AddComponent<engine::Button>();
    button->SetTargetGraphic(closeImage);
    // Capturing this is tied to the button sitting below this component's own object; moving the
    // button elsewhere would let it outlive the presenter.
    button->onClick.Connect([this] { CloseFullScreen(); });
    Label(*close, "Label", 64, engine::Color::White())->SetText("\xC3\x97");  // U+00D7

    auto* progress = UiObject("Progress", sheet);
    auto& progressRect = Rect(*progress);
    progressRect.SetAnchorMin({0, 0});
    progressRect.SetAnchorMax({1, 0});
    progressRect.SetPivot({0.5f, 0});
    progressRect.SetSizeDelta({0, kProgressHeight});
    progressRect.SetAnchoredPosition({0, 0});
    auto* progressImage = progress->AddComponent<engine::Image>();
    progressImage->SetSprite(engine::Sprite::Create(engine::Texture::Solid(4, 4, engine::Color::White())));
    progressImage->SetColor(kProgressColor);
    progressImage->SetType(engine::ImageType::Filled);
    progressImage->SetFillMethod(engine::FillMethod::Horizontal);
    progressImage->SetRaycastTarget(false);
    progress_ = progressImage;

    // The sheet stays inactive until Present, or its backdrop would cover the game and take its
    // touches. The sheet_ reference is also what Present tests to see that Build has run.
    sheet->SetActive(false);
    sheet_ = sheet;
}

// A refusal changes nothing in the presenter, and whyNot may be null when the caller does not need
// the reason.
bool AdPresenter::Present(std::shared_ptr<FullScreenAd> ad, std::string* whyNot) {
    if (showing_) {
        if (whyNot) *whyNot = "Another full-screen ad is already showing.";
        return false;
    }
    if (!sheet_) {
        if (whyNot) *whyNot = "The ad screen is not available.";
        return false;
    }
    const AdCreative& creative = ad->creative();
    showing_ = std::move(ad);
    // A zero or negative duration becomes the 5 second default, so duration_ is above zero
    // whenever UpdateSheet divides by it.
    duration_ = creative.durationSeconds > 0 ? creative.durationSeconds : kDefaultCountdownSeconds;
    elapsed_ = 0;
    earned_ = false;
    if (auto* picture = creative_.get())
        picture->SetSprite(creative.picture ? SpriteOf(*creative.picture, "ad " + creative.id) : nullptr);
    if (auto* progress = progress_.get()) {
        progress->gameObject().SetActive(Rewarded(showing_->format()));
        progress->SetFillAmount(0);
    }
    // Read before the hold, because HoldTimeStill ignores a scale of 0. If the game was already
    // paused, 0 is recorded here and restored at the close; without this line the scale left from
    // an earlier ad would come back instead.
    gameTimeScale_ = world().time().timeScale();
    HoldTimeStill();
    sheet_->SetActive(true);
    UpdateSheet();
    engine::Log::Info("Mobile Ads: showing {} ad {} ({:.0f} s)", AdFormatName(showing_->format()), creative.id,
                      duration_);
    // Called last, so code that runs from it finds the sheet up and showingFullScreen true.
    showing_->PresenterOpened();
    return true;
}

void AdPresenter::HoldTimeStill() {
    auto& time = world().time();
    // The game set a scale of its own while the ad was up: that is the one to restore.
    if (time.timeScale() != 0) gameTimeScale_ = time.timeScale();
    time.SetTimeScale(0);
}

void AdPresenter::CloseFullScreen() {
    if (!showing_) return;
    // The ad moves to a local that keeps it alive for the log and PresenterClosed, while showing_
    // is already empty. A second call therefore returns at once, and PresenterClosed can lead to a
    // new Present without being refused.
    std::shared_ptr<FullScreenAd> ad = std::move(showing_);
    showing_.reset();
    if (sheet_) sheet_->SetActive(false);
    if (auto* picture = creative_.get()) picture->SetSprite(nullptr);
    // The scale must be back before PresenterClosed: an ad presented from there would otherwise
    // record the held 0 as the game's own scale.
    world().time().SetTimeScale(gameTimeScale_);
    closedOnFrame_ = world().time().frameCount();
    engine::Log::Info("Mobile Ads: {} ad {} closed{}", AdFormatName(ad->format()), ad->creative().id,
                      Rewarded(ad->format()) ? (earned_ ? " after its reward" : " before its reward") : "");
    ad->PresenterClosed();
}

// elapsed_ keeps growing after the countdown ends, hence the floor at 0.
double AdPresenter::countdownLeft() const { return showing_ ? std::max(0.0, duration_ - elapsed_) : 0; }

void AdPresenter::Update() {
    if (showing_) {
        HoldTimeStill();
        // Scaled time stands still during the ad, so only the unscaled delta can move the
        // countdown.
        elapsed_ += world().time().unscaledDeltaTime();
        // The earned_ flag lets PresenterEarned through once per ad. The test comes before the
        // back key, so if the countdown runs out on the frame the key is pressed, the reward is
        // given before the close.
        if (!earned_ && elapsed_ >= duration_) {
            earned_ = true;
            if (Rewarded(showing_->format())) showing_->PresenterEarned();
        }
        // The back key closes the ad, as on the device.
        if (auto* engine = engine::Engine::CurrentOrNull(); engine && engine->input().GetKeyDown("escape"))
            CloseFullScreen();
        else
            UpdateSheet();
    }
    UpdateBanners();
}

// Again at the end of the frame: a scale the game set during this frame's updates must not
// move the next frame's game time.
void AdPresenter::LateUpdate() {
    if (showing_) HoldTimeStill();
}

void AdPresenter::UpdateSheet() {
    if (!showing_) return;
    // Rounding up makes 4.2 seconds left read as 5, and 0 appears only when the countdown is over.
    const int left = static_cast<int>(std::ceil(countdownLeft()));
    const bool rewarded = Rewarded(showing_->format());
    if (auto* text = countdown_.get()) {
        if (rewarded)
            text->SetText(earned_ ? std::string("Reward granted") : fmt::format("Reward in {} s", left));
        else if (showing_->format() == AdFormat::AppOpen)
            text->SetText("Continue to app");  // an app-open ad can be left at once
        else
            text->SetText(earned_ ? std::string() : fmt::format("Ad ends in {} s", left));
    }
    // With 2 of 5 seconds gone the bar is 0.4 full; the clamp holds it at 1 afterwards. Present
    // hides the bar for the other formats.
    if (auto* progress = progress_.get(); progress && rewarded)
        progress->SetFillAmount(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
}

void AdPresenter::AddBanner(std::shared_ptr<BannerView::State> banner) {
    // The strip starts without a game object; UpdateBanners makes one when the banner first has
    // something to show.
    Strip strip;
    strip.banner = banner;
    strips_.push_back(std::move(strip));
}

int AdPresenter::visibleBanners() const {
    int count = 0;
    for (const Strip& strip : strips_)
        if (strip.object && strip.object->activeSelf()) ++count;
    return count;
}

bool AdPresenter::IsBannerPart(const engine::GameObject* object) const {
    // Walks up the parents, so a strip's picture counts as well as the strip itself; a null object
    // gives false.
    for (const engine::GameObject* o = object; o; o = o->parent())
        if (bannerRoot_ && o == bannerRoot_.get()) return true;
    return false;
}

float AdPresenter::AnchoredBannerHeightPixels(int screenWidth) {
    const AdSize size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth);
    // The canvas matches the screen's width, so a dp is a 360th of it.
    return static_cast<float>(size.height) * kCanvasUnitsPerDp * static_cast<float>(screenWidth) / kCanvasWidth;
}

void AdPresenter::PlaceStrip(Strip& strip, const BannerView::State& banner) {
    // A width of 320 dp becomes 960 units. Zero or less means full width: the anchors then run
    // from 0 to 1 and the size delta of 0 adds nothing to the parent's width.
    const float width = banner.size.width > 0 ? static_cast<float>(banner.size.width) * kCanvasUnitsPerDp : 0;
    const engine::Vec2 size{width, static_cast<float>(banner.size.height) * kCanvasUnitsPerDp};
    engine::Vec2 anchor{0.5f, 0};
    switch (banner.position) {
        case AdPosition::Top: anchor = {0.5f, 1}; break;
        case AdPosition::Bottom: anchor = {0.5f, 0}; break;
        case AdPosition::TopLeft: anchor = {0, 1}; break;
        case AdPosition::TopRight: anchor = {1, 1}; break;
        case AdPosition::BottomLeft: anchor = {0, 0}; break;
        case AdPosition::BottomRight: anchor = {1, 0}; break;
        case AdPosition::Center: anchor = {0.5f, 0.5f}; break;
    }
    auto& rect = Rect(*strip.object);
    // A full-width strip stretches across; a sized one sits at its anchor.
    rect.SetAnchorMin({width > 0 ? anchor.x : 0, anchor.y});
    rect.SetAnchorMax({width > 0 ? anchor.x : 1, anchor.y});
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0, 0});
}

void AdPresenter::UpdateBanners() {
    for (auto it = strips_.begin(); it != strips_.end();) {
        auto banner = it->banner.lock();
        // An expired reference means the view's state is gone, which is handled like an explicit
        // destroy.
        bool destroyed = !banner;
        bool visible = false;
        std::optional<AdCreative> creative;
        int generation = 0;
        if (banner) {
            // The lock covers only the copying of a few values; the engine calls and Impression
            // below run without it.
            std::lock_guard lock(banner->mutex);
            destroyed = banner->destroyed;
            visible = banner->creative && !banner->hidden;
            generation = banner->creativeGeneration;
            // The creative is copied only when its generation differs from the one on the strip.
            // One that arrives while the banner is hidden is thus picked up, and its impression
            // reported, when the banner is next visible.
            if (visible && generation != it->shownGeneration) creative = banner->creative;
        }
        if (destroyed) {
            if (it->object) engine::GameObject::Destroy(it->object.get());
            // erase returns the next strip, so the loop must continue without the increment at its
            // end.
            it = strips_.erase(it);
            continue;
        }
        if (visible && !it->object && bannerRoot_) {
            auto* object = UiObject("BannerStrip", bannerRoot_.get());
            auto* back = object->AddComponent<engine::Image>();
            back->SetColor(kStripColor);
            back->SetRaycastTarget(true);  // a tap on the banner is the banner's, not the game's
            auto* pictureObject = UiObject("Creative", object);
            Rect(*pictureObject).Stretch();
            auto* picture = pictureObject->AddComponent<engine::Image>();
            picture->SetPreserveAspect(true);
            picture->SetRaycastTarget(false);
            it->object = object;
            it->picture = picture;
            PlaceStrip(*it, *banner);
        }
        if (it->object) it->object->SetActive(visible);
        if (creative && it->picture) {
            it->picture->SetSprite(creative->picture ? SpriteOf(*creative->picture, "banner " + creative->id) : nullptr);
            // Recording the generation stops the next update from setting the same sprite and
            // reporting the impression again. Without a picture object it stays unrecorded, and
            // the creative is tried again.
            it->shownGeneration = generation;
            banner->Impression(generation);
        }
        ++it;
    }
}

}  // namespace qm::sdk
