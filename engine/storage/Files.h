#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes, the one way the engine and the game touch a file at once.
// Nothing here logs: every call returns what went wrong, and the caller says it in its own words.
class Files {
public:
    enum class ReadError { None, Missing, NotAFile, TooLarge, Unreadable };

    struct ReadResult {
        std::string bytes;  // the whole file; empty unless ok()
        ReadError error = ReadError::None;
        std::string detail;  // the system's words, or the sizes of a file over its cap

        bool ok() const { return error == ReadError::None; }
        // "missing", "not a file", "too large (…)", "unreadable (…)".
        std::string Describe() const;
    };

    // Reads a regular file of at most maxBytes; a larger one is refused before it is read, so a
    // huge or endless file (a pipe, a device) never fills the memory.
    static ReadResult ReadFile(const std::string& path, size_t maxBytes);

    // Replaces path so that a crash or a kill at any instant leaves either the old or the new
    // content, both on disk: the bytes go to TempPathFor(path), are synced, renamed over path,
    // and the folder is synced. Missing parent folders are made. On failure path keeps its old
    // content, the temporary file is removed and why (when given) says what failed.
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* why = nullptr);
    // The last steps of WriteFileAtomic for a temporary file another library wrote: syncs it,
    // renames it over path and syncs the folder. The temporary file is gone either way.
    static bool CommitTempFile(const std::string& tempPath, const std::string& path, std::string* why = nullptr);
    // Where WriteFileAtomic stages path: path + ".tmp".
    static std::string TempPathFor(const std::string& path);
    // Removes a temporary file a killed write left beside path; true if there was one.
    static bool RemoveStaleTemp(const std::string& path);

    // Makes backupPath hold path's current content before path is replaced, cheaply (a second
    // name for the same file where the file system allows it, else a durable copy). False, with
    // why, when path exists but could not be backed up; true when there is nothing to back up.
    static bool KeepBackup(const std::string& path, const std::string& backupPath, std::string* why = nullptr);
};

}  // namespace engine
