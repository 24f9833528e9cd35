#pragma once
#include <vector>

namespace bake {

struct PackItem {
    int width = 0, height = 0;
};
struct PackPlace {
    int page = 0, x = 0, y = 0;  // x, y from the page's top-left
};
struct PackResult {
    std::vector<PackPlace> places;  // one per item, in the order given
    std::vector<PackItem> pages;    // each page's size, trimmed to what it holds
};

// Shelf packer: tallest first, each item on the first shelf of the first page it fits; new
// shelves and pages as needed. Deterministic for the same items; no page exceeds maxPage.
class AtlasPacker {
public:
    explicit AtlasPacker(int maxPage = 4096, int padding = 2) : maxPage_(maxPage), padding_(padding) {}
    // Throws BakeError when an item is larger than a page.
    PackResult Pack(const std::vector<PackItem>& items) const;

private:
    int maxPage_;
    int padding_;
};

}  // namespace bake
