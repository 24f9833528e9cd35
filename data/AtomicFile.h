#pragma once
#include <string>
#include <string_view>

namespace qm {

// Replaces a file so that a crash at any instant leaves either the old or the new content:
// a temporary file is written and synced, renamed over the target, and the folder synced.
class AtomicFile {
public:
    // Makes missing parent folders. Returns false (logged) when any step fails; the target
    // then keeps its old content.
    static bool Write(const std::string& path, std::string_view bytes);
};

}  // namespace qm
