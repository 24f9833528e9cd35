/*
 * Checks which content folder is chosen from a configured path, the executable's location, the
 * build folder and the project's source assets.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ContentFolder.h"
#include "tests/support/TempDir.h"

namespace qm::app {
namespace {

namespace fs = std::filesystem;

TEST(ContentFolderTest, TheProjectSourcesAreTheDefaultOnlyWhenRunFromTheBuildTree) {
    engine::testing::TempDir project;
    const fs::path build = project.path() / "build/dev";
    const fs::path sources = project.path() / "assets";
    // Only folders are created. No executable exists at either path, so the choice has to work
    // from the path text and the folders.
    fs::create_directories(build / "bin");
    fs::create_directories(sources);
    const std::string inBuild = (build / "bin/quillmoor").string();
    const std::string installed = (project.path() / "opt/quillmoor").string();
    // Never created, so it stands for a source folder that has since been removed.
    const std::string missingSources = (project.path() / "gone").string();
    struct Case {
        const char* what;
        std::string configured, executable, sourceAssets, expected;
    };
    // A configured folder wins even for an installed program. In the third row
    // build/dev/../../opt/quillmoor begins with the build folder but leads to opt/quillmoor beside
    // it, so comparing the text before resolving the dots would match wrongly.
    const Case cases[] = {
        {"asked for", "/work/content", installed, sources.string(), "/work/content"},
        {"run from the build tree", "", inBuild, sources.string(), sources.string()},
        {"run from a path that only climbs through it", "", (build / "../../opt/quillmoor").string(),
         sources.string(), ""},
        {"installed elsewhere", "", installed, sources.string(), ""},
        {"sources not there", "", inBuild, missingSources, ""},
        {"executable unknown", "", "", sources.string(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentFolder::Resolve(c.configured, c.executable, build.string(), c.sourceAssets), c.expected)
            << c.what;
}

}  // namespace
}  // namespace qm::app
