#pragma once
#include <array>

namespace qm {

// Constants of the content and progress data that several screens share.
struct Const {
    // The stories the story list shows, in order; each id is looked up in the content database.
    static constexpr std::array<int, 7> storiesAvailable{1, 2, 3, 4, 5, 6, 7};

    // Format version written into every progress record (the build's version code).
    static constexpr int BUILD_VERSION_CODE = QM_VERSION_CODE;

    static constexpr int itemHintId = 1;
    static constexpr int itemScannerId = 2;
    static constexpr int itemRadarId = 3;

    // Pictures wider than this many pixels may be zoomed further.
    static constexpr int BIG_PICTURE_WIDTH = 1100;
    static constexpr float ZOOM_MAX_BIG_PICTURE = 3;
};

}  // namespace qm
