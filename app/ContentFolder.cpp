/*
 * Chooses the folder of editable content: the configured one as given, else the source assets if
 * the executable lies inside the build tree, else an empty string.
 */
#include "app/ContentFolder.h"

#include <filesystem>

#include "engine/storage/Paths.h"

namespace qm::app {

namespace fs = std::filesystem;

namespace {

bool IsInside(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(folder, ec);
    if (ec || d.empty()) return false;
    // A path that climbs out begins with "..": from /p/build, /p/build/bin/game gives bin/game and
    // is inside, while /p/build2/game gives ../build2/game and is not.
    const fs::path rel = f.lexically_relative(d);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::string ContentFolder::Resolve(const std::string& configured, const std::string& executablePath,
                                   const std::string& buildTree, const std::string& sourceAssets) {
    if (!configured.empty()) return configured;
    if (executablePath.empty() || buildTree.empty() || sourceAssets.empty()) return {};
    std::error_code ec;
    // With the error code passed in, a failed lookup counts as no folder and does not throw.
    if (!IsInside(executablePath, buildTree) || !fs::is_directory(sourceAssets, ec)) return {};
    return sourceAssets;
}

std::string ContentFolder::Default(const std::string& configured) {
    return Resolve(configured, engine::Paths::ExecutablePath(), QM_BUILD_TREE, QM_SOURCE_ASSETS);
}

}  // namespace qm::app
