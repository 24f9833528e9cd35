#pragma once
#include <string>

#include "tests/support/TempDir.h"

namespace qm::testing {

// A packed assets folder holding a tiny house-ad set: "story_1" and "endless" full screen in a
// phone (9:16), a tall phone (9:20) and a tablet (3:4) size, and one banner strip. Every picture
// has a size of its own, so a test tells from the size alone which one it was given.
class HouseAdsFolder {
  public:
    HouseAdsFolder();
    const std::string& path() const { return path_; }
    // The promoted name and the size variant of a picture size, or "?" for an unknown size.
    static std::string Which(int width, int height);

  private:
    engine::testing::TempDir dir_;
    std::string path_;
};

}  // namespace qm::testing
