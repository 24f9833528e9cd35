/*
 * Exercises the file helpers against a real temporary folder: reading with a size cap, replacing a
 * file through a temporary one beside it, keeping a backup, and clearing a stale temporary file.
 * The common rule is that a target holds either its whole old content or its whole new content,
 * and that a failure comes back as a result with a reason.
 */
#include "engine/storage/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads without going through Files, so the checks do not lean on the code they test. A missing
// file and an empty one both give an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct FilesTest : ::testing::Test {
    testing::TempDir dir;
    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
};

TEST_F(FilesTest, ReadFileGivesTheWholeFileOrNamesWhyNot) {
    // The cap used below is 64 bytes, so exact sits right on it and must pass, while over is one
    // byte beyond.
    Write("exact", std::string(64, 'a'));
    Write("over", std::string(65, 'b'));
    Write("empty", "");
    // The length is given because a plain literal would end at its first zero byte.
    Write("binary", std::string("\0\x01\xff", 3));
    fs::create_directory(Path("folder"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);  // opening it for reading would block
    const struct {
        const char* name;
        Files::ReadError error;
        std::string bytes;
    } cases[] = {
        {"exact", Files::ReadError::None, std::string(64, 'a')},
        {"empty", Files::ReadError::None, ""},
        {"binary", Files::ReadError::None, std::string("\0\x01\xff", 3)},
        {"over", Files::ReadError::TooLarge, ""},
        {"missing", Files::ReadError::Missing, ""},
        {"missing/below", Files::ReadError::Missing, ""},
        {"folder", Files::ReadError::NotAFile, ""},
        {"pipe", Files::ReadError::NotAFile, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = Files::ReadFile(Path(c.name), 64);
        EXPECT_EQ(read.error, c.error) << read.Describe();
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.ok(), c.error == Files::ReadError::None);
    }
    // The message gives the real size even though no bytes are handed back.
    EXPECT_NE(Files::ReadFile(Path("over"), 64).Describe().find("65 bytes"), std::string::npos);
}

TEST_F(FilesTest, WriteFileAtomicReplacesWholeAndLeavesNoTemporaryFile) {
    // Neither sub nor folder exists yet, so the first write has to create both.
    const std::string target = Path("sub/folder/data.bin");
    ASSERT_TRUE(Files::WriteFileAtomic(target, "first"));
    ASSERT_TRUE(Files::WriteFileAtomic(target, std::string("se\0cond", 7)));
    EXPECT_EQ(Slurp(target), std::string("se\0cond", 7));
    EXPECT_EQ(Files::TempPathFor(target), target + ".tmp");
    EXPECT_FALSE(fs::exists(Files::TempPathFor(target)));
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldContentAndSaysWhy) {
    const std::string target = Path("data.json");
    ASSERT_TRUE(Files::WriteFileAtomic(target, "old"));
    // A folder already holds the temporary file's name, so opening that name for writing fails and
    // the target is never touched.
    fs::create_directory(Files::TempPathFor(target));  // the temporary file cannot be made
    std::string why;
    EXPECT_FALSE(Files::WriteFileAtomic(target, "new", &why));
    EXPECT_NE(why.find("cannot write " + Files::TempPathFor(target)), std::string::npos) << why;
    EXPECT_EQ(Slurp(target), "old");
    // Folders cannot be created under /proc, even by root, so this fails whoever runs the test.
    EXPECT_FALSE(Files::WriteFileAtomic("/proc/no-such-folder/x", "new", &why));
    EXPECT_FALSE(why.empty());
    // The commit must fail at syncing the absent source, before any rename could disturb the
    // target.
    EXPECT_FALSE(Files::CommitTempFile(Path("never-written.tmp"), target, &why));
    EXPECT_NE(why.find("cannot sync"), std::string::npos) << why;
    EXPECT_EQ(Slurp(target), "old");
}

TEST_F(FilesTest, ABackupKeepsTheContentFromBeforeTheReplace) {
    const std::string target = Path("prefs.json");
    const std::string backup = Path("prefs.json.bak");
    EXPECT_TRUE(Files::KeepBackup(target, backup)) << "nothing to back up is no failure";
    EXPECT_FALSE(fs::exists(backup));
    ASSERT_TRUE(Files::WriteFileAtomic(target, "one"));
    // Two rounds show that an existing backup is itself replaced: it holds "one" after the first
    // and "two" after the second.
    for (const char* next : {"two", "three"}) {
        const std::string before = Slurp(target);
        ASSERT_TRUE(Files::KeepBackup(target, backup));
        ASSERT_TRUE(Files::WriteFileAtomic(target, next));
        EXPECT_EQ(Slurp(backup), before);
        EXPECT_EQ(Slurp(target), next);
    }
}

TEST_F(FilesTest, AStaleTemporaryFileIsRemovedOnRequest) {
    const std::string target = Path("localize.db");
    // False means there was nothing to remove.
    EXPECT_FALSE(Files::RemoveStaleTemp(target));
    Write("localize.db.tmp", "half a database");
    EXPECT_TRUE(Files::RemoveStaleTemp(target));
    EXPECT_FALSE(fs::exists(Files::TempPathFor(target)));
}

}  // namespace
}  // namespace engine
