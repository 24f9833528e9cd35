/*
 * Checks how the data and package folders are chosen from configuration, environment values and
 * the executable's path, and that building Paths creates a missing data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineConfig.h"
#include "engine/storage/Paths.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

TEST(PathsTest, DataFolderFollowsConfigThenXdgThenHome) {
    struct Case {
        std::string configured;
        // Null stands for an unset variable and is treated like an empty one; a relative value is
        // passed over too, so both fall through to home.
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/d", "/x", "/h", "/d"},
        {"", "/x", "/h", "/x/quillmoor"},
        {"", "", "/h", "/h/.local/share/quillmoor"},
        {"", nullptr, "/h", "/h/.local/share/quillmoor"},
        {"", "relative", "/h", "/h/.local/share/quillmoor"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Paths::ResolveDataFolder(c.configured, c.xdg, c.home), c.expected) << c.configured << c.xdg;
}

TEST(PathsTest, PackageIsConfiguredOrNextToTheExecutable) {
    EXPECT_EQ(Paths::ResolvePackageFolder("/a", "/bin/game"), "/a");
    // The executable's own name is dropped and assets is put in its place.
    EXPECT_EQ(Paths::ResolvePackageFolder("", "/opt/q/bin/quillmoor"), "/opt/q/bin/assets");
    EXPECT_NE(Paths::ExecutablePath().find("test_engine_storage"), std::string::npos);
}

TEST(PathsTest, MissingDataFolderIsCreated) {
    testing::TempDir tmp;
    EngineConfig config;
    // Both levels are missing, so creation has to be recursive.
    config.dataDir = (tmp.path() / "deep/er").string();
    Paths paths(config);
    EXPECT_TRUE(std::filesystem::is_directory(paths.PersistentData()));
}

}  // namespace
}  // namespace engine
