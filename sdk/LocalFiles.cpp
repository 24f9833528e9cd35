/*
 * Reads whole files under a size cap and replaces files so that a crash leaves either the old
 * contents or the new. Both functions work on POSIX descriptors held by Descriptor, which closes
 * them on every early return. Failures come back as text built from errno, not as exceptions from
 * the file calls.
 */
#include "sdk/LocalFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace qm::sdk {

namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes early so the result can be seen. fd_ is cleared first, so the destructor does not
    // close the number again, even after a failed close.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take only part of the data, so the loop goes on from what was accepted; an
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

LocalFileRead Failed(std::string error, bool tooLarge = false) {
    LocalFileRead r;
    r.error = std::move(error);
    r.tooLarge = tooLarge;
    return r;
}

}  // namespace

LocalFileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
    // Non-blocking open, so that a pipe named by mistake is refused rather than waited on.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return Failed(std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    // Checked on the open descriptor rather than the path, so the file tested is the file read.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Failed("not a regular file");
    std::string tooLarge = "over " + std::to_string(maxBytes) + " bytes";
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return Failed(tooLarge, true);
    LocalFileRead r;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed(std::string("cannot read: ") + std::strerror(errno));
        if (n == 0) break;
        r.bytes.append(buf, static_cast<size_t>(n));
        if (r.bytes.size() > maxBytes) return Failed(tooLarge, true);  // it grew while read
    }
    return r;
}

bool WriteFileDurably(const std::string& path, const std::string& bytes, std::string* why) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The temporary file sits beside the target because rename cannot cross file systems.
    std::string temp = path + ".tmp";
    auto fail = [&](const char* step) {
        // The message is built before unlink, which may change errno.
        if (why) *why = std::string(step) + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    };
    {
        Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) return fail("cannot create the temporary file");
        // The data must reach the disk before the rename, or a crash could leave the new name on
        // an incomplete file. Close is checked as well, since it can report a late write error.
        if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.Close())
            return fail("cannot write the temporary file");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename over the old file");
    // The new name is durable only once the folder entry is on disk.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

}  // namespace qm::sdk
