#pragma once
#include <string>
#include <vector>

namespace qm::sdk {

// The house ads the content pipeline baked: for each thing promoted (a story, the endless
// mode) a full-screen picture in a few sizes, and the banner strips. Kept in the packed assets
// as kPath, a JSON object {"fullscreen": [entry...], "banner": [entry...]} whose entries are
// {"file", "promotes", "width", "height"} with files relative to the assets folder.
struct HouseAdIndex {
    static constexpr const char* kPath = "Ads/House/house_ads.json";
    static constexpr size_t kMaxBytes = 64 * 1024;

    struct Entry {
        std::string file;
        std::string promotes;
        int width = 0;
        int height = 0;
    };
    std::vector<Entry> fullscreen;
    std::vector<Entry> banner;

    // The index of the assets folder, or why there is none usable in *error.
    static bool Load(const std::string& assetsDir, HouseAdIndex& out, std::string& error);
    static bool Parse(const std::string& text, HouseAdIndex& out, std::string& error);

    // What is promoted, each name once, in the order of the index.
    std::vector<std::string> Promoted() const;
    // Of the full-screen pictures promoting `promotes`, the one whose aspect is nearest the
    // screen's; null when there is none.
    const Entry* NearestFullscreen(const std::string& promotes, int screenWidth, int screenHeight) const;
};

}  // namespace qm::sdk
