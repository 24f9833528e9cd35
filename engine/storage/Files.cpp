/*
 * Reads whole files under a size cap and replaces files through a temporary one. WriteFileAtomic
 * stages the bytes and hands over to CommitTempFile, which syncs, renames and syncs the folder, in
 * that order. KeepBackup is to be called before the replacement and relies on it being a rename.
 * Failures come back as a ReadResult or as false with a reason, and error text is built before any
 * cleanup call that could change errno.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Owns one descriptor and closes it on scope exit; a negative value means the open failed and
// there is nothing to close.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now so that the caller sees the error.
    bool Close() {
        const int fd = fd_;
        // Cleared before closing, so the destructor cannot close the same number again, even when
        // close reports an error.
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// A write may accept only part of the bytes: if 4 of 10 go out, the next round sends the other 6.
// An interrupted call is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

fs::path FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name has no parent part, so its folder is the current one.
    return folder.empty() ? fs::path(".") : folder;
}

// A copy for file systems without hard links; the backup may be no larger than this.
constexpr size_t kMaxCopiedBackupBytes = size_t{256} << 20;

}  // namespace

std::string Files::ReadResult::Describe() const {
    switch (error) {
        case ReadError::None: return "read";
        case ReadError::Missing: return "missing";
        case ReadError::NotAFile: return "not a file";
        case ReadError::TooLarge: return "too large (" + detail + ")";
        case ReadError::Unreadable: return "unreadable (" + detail + ")";
    }
    return "unreadable";
}

// The reported size sets the first buffer, but the loop reads until end of file, since the file
// may grow or shrink meanwhile. Any failure drops the bytes gathered so far.
Files::ReadResult Files::ReadFile(const std::string& path, size_t maxBytes) {
    ReadResult result;
    auto fail = [&result](ReadError error, std::string detail) {
        result.bytes.clear();
        result.error = error;
        result.detail = std::move(detail);
        return std::move(result);
    };
    // Non-blocking so that opening a FIFO cannot hang; it is refused below as not a file.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? ReadError::Missing : ReadError::Unreadable,
                    std::strerror(errno));
    struct stat info {};
    // Checks the opened descriptor rather than the path, so the answer is about the very file
    // being read.
    if (::fstat(fd.get(), &info) != 0) return fail(ReadError::Unreadable, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail(ReadError::NotAFile, {});
    const auto size = static_cast<unsigned long long>(info.st_size);
    if (size > maxBytes) return fail(ReadError::TooLarge, std::to_string(size) + " bytes, at most " +
                                                              std::to_string(maxBytes) + " allowed");
    result.bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    // One byte past the cap tells a file that grew while being read.
    for (;;) {
        // A full buffer must grow before the next read, because a zero-length read would look like
        // end of file. For a 100-byte file with a cap of 1000, 100 + 4096 + 50 is cut to 1001.
        if (done == result.bytes.size()) {
            if (done > maxBytes) break;
            result.bytes.resize(std::min(maxBytes + 1, done + 4096 + done / 2));
        }
        const ssize_t n = ::read(fd.get(), result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReadError::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > maxBytes)
        return fail(ReadError::TooLarge, "more than " + std::to_string(maxBytes) + " bytes allowed");
    // Trims the unused growth, so bytes holds exactly what was read.
    result.bytes.resize(done);
    return result;
}

std::string Files::TempPathFor(const std::string& path) { return path + ".tmp"; }

bool Files::WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* why) {
    std::error_code ec;
    // The error is not examined here; if the folder is still absent, opening the temporary file
    // below fails and reports it.
    fs::create_directories(FolderOf(path), ec);
    const std::string temp = TempPathFor(path);
    {
        Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) return Fail(why, SystemError("cannot write " + temp));
        // Close is part of the check because some write errors surface only then.
        if (!WriteAll(fd.get(), bytes) || !fd.Close()) {
            const std::string error = SystemError("cannot write " + temp);
            ::unlink(temp.c_str());
            return Fail(why, error);
        }
    }
    return CommitTempFile(temp, path, why);
}

bool Files::CommitTempFile(const std::string& tempPath, const std::string& path, std::string* why) {
    {
        // fsync flushes the file's data whichever descriptor wrote it, so a fresh read-only one
        // will do. It must precede the rename, or a crash could leave the new name on incomplete
        // content.
        Descriptor fd(::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
            const std::string error = SystemError("cannot sync " + tempPath);
            ::unlink(tempPath.c_str());
            return Fail(why, error);
        }
    }
    // rename swaps the name in one step but works only within one file system, so tempPath must be
    // on the same one as path.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const std::string error = SystemError("cannot replace " + path);
        ::unlink(tempPath.c_str());
        return Fail(why, error);
    }
    // The new name is durable only once the folder entry is on disk.
    Descriptor dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

bool Files::RemoveStaleTemp(const std::string& path) {
    std::error_code ec;
    // The error-code form does not throw; both a missing file and a failed removal give false.
    return fs::remove(TempPathFor(path), ec);
}

bool Files::KeepBackup(const std::string& path, const std::string& backupPath, std::string* why) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        return Fail(why, SystemError("cannot back up " + path));
    }
    // Replacing path later leaves the old file under the second name, at no cost.
    if (::unlink(backupPath.c_str()) != 0 && errno != ENOENT)
        return Fail(why, SystemError("cannot replace " + backupPath));
    // link refuses an existing name, hence the unlink above. Both names then share one file, so
    // path must be replaced by rename: writing into it in place would change the backup too.
    if (::link(path.c_str(), backupPath.c_str()) == 0) return true;
    // Any link failure leads here, to a copy of at most 256 MiB.
    const ReadResult old = ReadFile(path, kMaxCopiedBackupBytes);
    if (!old.ok()) return Fail(why, "cannot back up " + path + ": " + old.Describe());
    return WriteFileAtomic(backupPath, old.bytes, why);
}

}  // namespace engine
