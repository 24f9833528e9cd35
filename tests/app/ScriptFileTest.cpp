/*
 * Checks which files are accepted as scripts, using real files in a temporary directory: a regular
 * file up to the size limit is read whole, anything else gives an error and no text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/ScriptFile.h"
#include "tests/support/TempDir.h"

namespace qm::app {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    // Binary mode keeps the byte count exact for the size limit, and the temporary stream closes
    // the file before the caller reads it.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ScriptFileTest, ReadsARegularFileWhole) {
    engine::testing::TempDir dir;
    const auto file = dir.path() / "run.txt";
    Write(file, "wait 1\nclick Play\n");
    const auto r = ScriptFile::Read(file.string());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.text, "wait 1\nclick Play\n");

    // A file of exactly the limit still passes; the next test adds one byte, 1048577 in all, and
    // is refused.
    Write(file, std::string(ScriptFile::kMaxBytes, '#'));
    EXPECT_TRUE(ScriptFile::Read(file.string()).ok());
}

TEST(ScriptFileTest, RefusesWhatIsNotASmallRegularFile) {
    engine::testing::TempDir dir;
    const auto big = dir.path() / "big.txt";
    Write(big, std::string(ScriptFile::kMaxBytes + 1, '#'));
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {dir.str(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {(dir.path() / "missing.txt").string(), "not a regular file"},
        {big.string(), "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = ScriptFile::Read(c.path);
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.text.empty());
    }
}

}  // namespace
}  // namespace qm::app
