#pragma once

namespace engine::testing {

// The system's Noto Sans CJK collection and the regional face each CJK language of the
// game draws with (fc-query lists them in this order).
inline constexpr const char* kCjkCollection =
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

struct CjkFace {
    const char* language;
    int face;
    const char* family;
};
inline constexpr CjkFace kCjkFaces[] = {
    {"Japanese", 0, "Noto Sans CJK JP"},
    {"Korean", 1, "Noto Sans CJK KR"},
    {"Chinese_Simplified", 2, "Noto Sans CJK SC"},
    {"Chinese_Traditional", 3, "Noto Sans CJK TC"},
};

}  // namespace engine::testing
