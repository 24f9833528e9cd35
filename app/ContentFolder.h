#pragma once
#include <string>

namespace qm::app {

// The folder of editable content sources that the level editor saves picture data into and
// that a development build reads before the packed copy. The build packs it over the baked
// content, so a save reaches players only through the next build.
class ContentFolder {
public:
    // The folder asked for (--content-dir); else the project's assets sources when the game
    // runs from its own build tree; else none ("").
    static std::string Default(const std::string& configured);
    // The rule above as a pure function of its inputs.
    static std::string Resolve(const std::string& configured, const std::string& executablePath,
                               const std::string& buildTree, const std::string& sourceAssets);
};

}  // namespace qm::app
