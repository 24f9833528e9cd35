#pragma once
#include <string>

namespace qm {

// One row of the content table StoryData: a story (chapter). name and description are
// localisation keys.
struct StoryData {
    int id = 0;
    std::string name;
    std::string description;
};

}  // namespace qm
