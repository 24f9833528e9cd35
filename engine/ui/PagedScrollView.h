#pragma once
#include "engine/core/Event.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

// A horizontal scroll view whose content is a row of pages (its active children). A swipe
// past a fraction of a page, or a quick flick, turns one page; anything less springs back.
// The view always comes to rest on a whole page.
class PagedScrollView : public ScrollRect {
public:
    int pageCount() const;
    int currentPage() const { return currentPage_; }
    // Animates to the page (or jumps when animate is false). Out-of-range pages are clamped.
    void GoToScreen(int index, bool animate = true);

    // Fraction of a page a swipe must travel to turn it.
    float swipeThreshold() const { return swipeThreshold_; }
    void SetSwipeThreshold(float fraction) { swipeThreshold_ = mathf::Clamp01(fraction); }
    // Release speed (pixels per second) that turns the page whatever the distance.
    float flickVelocity() const { return flickVelocity_; }
    void SetFlickVelocity(float pixelsPerSecond) { flickVelocity_ = pixelsPerSecond; }
    float snapDuration() const { return snapDuration_; }
    void SetSnapDuration(float seconds) { snapDuration_ = seconds < 0 ? 0 : seconds; }
    bool snapping() const { return snapping_; }

    // The page index changed (at the swipe's release or at GoToScreen).
    Event<int> onPageChanged;
    // The view settled on a page.
    Event<int> onSelectionChangeEnded;

    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    // Content minimum x (pixels) that shows the page.
    float PageContentX(int index) const;
    int NearestPage() const;
    void SetPage(int index);

    int currentPage_ = 0;
    float swipeThreshold_ = 0.2f;
    float flickVelocity_ = 800;
    float snapDuration_ = 0.25f;
    bool snapping_ = false;
    float snapFrom_ = 0;
    float snapElapsed_ = 0;
    int dragStartPage_ = 0;
};

}  // namespace engine
