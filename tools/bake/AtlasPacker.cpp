/*
 * Lays rectangles out on square-limited pages in horizontal shelves and reports where each one
 * went. Pack() sorts indexes rather than the items, places them one by one, and files each result
 * under the item's original index. Its working state is a list of pages, each with its shelves and
 * the extent used so far. Those extents become the page sizes at the end. Nothing outlives the
 * call, so one packer can be used repeatedly.
 */
#include "tools/bake/AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "tools/bake/BakeError.h"

namespace bake {
namespace {
// `y` is the shelf's top edge on the page, `height` its fixed height and `x` the next free column.
struct Shelf {
    int y = 0, height = 0, x = 0;
};
struct Page {
    std::vector<Shelf> shelves;
    int usedHeight = 0;
    int usedWidth = 0;
};
}  // namespace

PackResult AtlasPacker::Pack(const std::vector<PackItem>& items) const {
    PackResult result;
    result.places.resize(items.size());
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Taller items come first, so an open shelf is never lower than a later item. Equal sizes keep
    // their input order thanks to the stable sort, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a].height != items[b].height) return items[a].height > items[b].height;
        return items[a].width > items[b].width;
    });
    std::vector<Page> pages;
    for (size_t index : order) {
        const PackItem& it = items[index];
        if (it.width <= 0 || it.height <= 0 || it.width > maxPage_ || it.height > maxPage_)
            throw BakeError("atlas: a sprite of " + std::to_string(it.width) + "x" + std::to_string(it.height) +
                            " does not fit a page of " + std::to_string(maxPage_));
        // Padding goes to the right and below. The clamp lets an item of exactly page size still
        // fit: 4096 + 2 becomes 4096. With padding 2, items of 100x50 and 60x50 land at x 0 and
        // 102 on a shelf 52 high, giving a page of 164x52.
        int w = std::min(it.width + padding_, maxPage_), h = std::min(it.height + padding_, maxPage_);
        bool placed = false;
        for (size_t p = 0; p < pages.size() && !placed; ++p) {
            Page& page = pages[p];
            for (Shelf& s : page.shelves) {
                if (h <= s.height && s.x + w <= maxPage_) {
                    result.places[index] = {static_cast<int>(p), s.x, s.y};
                    s.x += w;
                    page.usedWidth = std::max(page.usedWidth, s.x);
                    placed = true;
                    break;
                }
            }
            // A new shelf is opened on this page before later pages are tried, so earlier pages
            // fill up first.
            if (!placed && page.usedHeight + h <= maxPage_) {
                page.shelves.push_back({page.usedHeight, h, w});
                result.places[index] = {static_cast<int>(p), 0, page.usedHeight};
                page.usedHeight += h;
                page.usedWidth = std::max(page.usedWidth, w);
                placed = true;
            }
        }
        if (!placed) {
            Page page;
            page.shelves.push_back({0, h, w});
            page.usedHeight = h;
            page.usedWidth = w;
            // The new page's number is the count before it is appended.
            result.places[index] = {static_cast<int>(pages.size()), 0, 0};
            pages.push_back(page);
        }
    }
    for (auto& p : pages) result.pages.push_back({p.usedWidth, p.usedHeight});
    return result;
}

}  // namespace bake
