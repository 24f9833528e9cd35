#pragma once
#include <cstddef>
#include <string>

namespace qm::sdk {

// Whole-file access for the stand-ins: a capped read of a regular file and a durable replace.
struct LocalFileRead {
    std::string bytes;
    std::string error;  // empty when the read succeeded
    bool tooLarge = false;
    bool ok() const { return error.empty(); }
};

// Refuses folders, pipes and devices without waiting on them, and stops reading past maxBytes.
LocalFileRead ReadRegularFile(const std::string& path, size_t maxBytes);
// Temporary file, sync, rename over path, folder sync: a crash leaves the old or the new
// content. Makes the parent folder. False with why when a step failed.
bool WriteFileDurably(const std::string& path, const std::string& bytes, std::string* why);

}  // namespace qm::sdk
