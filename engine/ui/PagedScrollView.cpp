/*
 * Turns a horizontal scroll view into a pager. When a drag ends, its travel and release speed pick
 * a target page, GoToScreen makes that the current page and arms a timed slide, and LateUpdate
 * runs the slide in place of the base class's spring and inertia. Page positions are content left
 * edges in the screen pixels that ViewBounds and ContentBounds use.
 */
#include "engine/ui/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void PagedScrollView::Awake() {
    SetHorizontal(true);
    SetVertical(false);
}

int PagedScrollView::pageCount() const {
    const RectTransform* c = content();
    if (!c) return 0;
    int n = 0;
    for (auto& child : c->gameObject().children())
        if (child->activeSelf()) ++n;
    return n;
}

// Spreads the pages evenly over the hidden width: the first page lines up the left edges, the last
// one the right edges. With the view at x 0 and 400 wide, content 1200 wide and 3 pages, page 1
// gives 0 - 0.5 * 800 = -400.
float PagedScrollView::PageContentX(int index) const {
    const Rect view = ViewBounds(), c = ContentBounds();
    const int n = pageCount();
    const float t = n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.f;
    return view.x - t * std::max(0.f, c.width - view.width);
}

int PagedScrollView::NearestPage() const {
    const int n = pageCount();
    if (n <= 1) return 0;
    const int page = static_cast<int>(std::lround(horizontalNormalizedPosition() * static_cast<float>(n - 1)));
    // Content pulled past an end gives a normalized position outside 0..1, hence the clamp.
    return std::clamp(page, 0, n - 1);
}

void PagedScrollView::SetPage(int index) {
    if (index == currentPage_) return;
    // Stored before the event so that a handler reading currentPage() gets the new page.
    currentPage_ = index;
    Guarded("PagedScrollView.onPageChanged", [&] { onPageChanged.Invoke(index); });
}

void PagedScrollView::GoToScreen(int index, bool animate) {
    const int n = pageCount();
    if (!valid() || n == 0) {
        Log::Error("PagedScrollView '{}': no pages to go to (page {})", name(), index);
        return;
    }
    if (index < 0 || index >= n) {
        Log::Error("PagedScrollView '{}': page {} is out of range 0..{}; clamped", name(), index, n - 1);
        index = std::clamp(index, 0, n - 1);
    }
    StopMovement();
    SetPage(index);
    snapFrom_ = ContentBounds().x;
    snapElapsed_ = 0;
    snapping_ = true;
    // A jump still goes through the next LateUpdate, which finds the time used up, places the
    // content and raises onSelectionChangeEnded.
    if (!animate) snapElapsed_ = snapDuration_;
}

void PagedScrollView::LateUpdate() {
    if (!snapping_) {
        ScrollRect::LateUpdate();
        return;
    }
    if (!valid()) {
        snapping_ = false;
        return;
    }
    snapElapsed_ += world().time().unscaledDeltaTime();
    const float t = snapDuration_ > 0 ? mathf::Clamp01(snapElapsed_ / snapDuration_) : 1.f;
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // ease-out cubic
    // The goal is worked out anew each frame, so the slide still lands right if the view or the
    // pages change meanwhile.
    const float x = mathf::Lerp(snapFrom_, PageContentX(currentPage_), eased);
    MoveContent({x - ContentBounds().x, 0});
    NotifyIfMoved();
    if (t >= 1) {
        // Cleared before the event: a handler may call GoToScreen, and clearing afterwards would
        // cancel that new slide.
        snapping_ = false;
        Guarded("PagedScrollView.onSelectionChangeEnded", [&] { onSelectionChangeEnded.Invoke(currentPage_); });
    }
}

void PagedScrollView::OnBeginDrag(PointerEventData& data) {
    ScrollRect::OnBeginDrag(data);
    if (!dragging()) return;  // handed on to an outer view
    snapping_ = false;
    dragStartPage_ = currentPage_;
}

void PagedScrollView::OnEndDrag(PointerEventData& data) {
    const bool wasDragging = dragging();
    ScrollRect::OnEndDrag(data);
    // Goes on only if this release ended our own drag, not one forwarded to an outer view or
    // another finger's.
    if (!wasDragging || dragging()) return;
    const int n = pageCount();
    if (n == 0 || !valid()) return;
    const float pageWidth = ViewBounds().width;
    const float travelled = data.position.x - data.pressPosition.x;
    const float speed = velocity().x;
    int target = NearestPage();
    // Content moving left shows the next page.
    const bool forward = travelled < -swipeThreshold_ * pageWidth || speed < -flickVelocity_;
    const bool back = travelled > swipeThreshold_ * pageWidth || speed > flickVelocity_;
    // A short swipe leaves the start page nearest, so it is pushed on by one; a long drag across
    // several pages keeps the nearest. In a 400 pixel view with threshold 0.2, more than 80 pixels
    // is enough.
    if (forward && target <= dragStartPage_) target = dragStartPage_ + 1;
    if (back && target >= dragStartPage_) target = dragStartPage_ - 1;
    if (!forward && !back) target = dragStartPage_;
    GoToScreen(std::clamp(target, 0, n - 1));
}

}  // namespace engine
