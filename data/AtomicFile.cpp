/*
 * Write goes through fixed steps: make the folder, fill and sync a temporary file, close it,
 * rename it, sync the folder. WriteAll pushes the bytes out, and Descriptor owns each file
 * descriptor so that every early return closes it. Once the temporary file is open, a failure up
 * to and including the rename logs errno and unlinks it.
 */
#include "data/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace qm {

namespace fs = std::filesystem;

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
    // Reports a failed close, which the destructor cannot do. fd_ is cleared first so that the
    // destructor does not close the same number again.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// write may take only part of the bytes: of 10, a first call taking 4 leaves done at 4, and the
// next call offers the other 6. A call interrupted by a signal is repeated.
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

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes) {
    const fs::path target(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Next to the target, so the rename stays within one folder.
    const std::string temp = path + ".tmp";
    {
        Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) {
            engine::Log::Error("Cannot write {}: {}", temp, std::strerror(errno));
            return false;
        }
        // The order matters: the content must be on disk before the rename makes it visible under
        // the real name.
        if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.Close()) {
            engine::Log::Error("Cannot write {}: {}", temp, std::strerror(errno));
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        engine::Log::Error("Cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The new name is durable only once the folder entry is on disk.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

}  // namespace qm
