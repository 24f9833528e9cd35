/*
 * Turns the engine's bounded file read into either the text or a short reason. ok() looks at the
 * reason alone, so a script without text still counts as read. A missing path and a folder share
 * one message.
 */
#include "app/ScriptFile.h"

#include <fmt/format.h>

#include "engine/storage/Files.h"

namespace qm::app {

ScriptFile::Result ScriptFile::Read(const std::string& path) {
    Result r;
    engine::Files::ReadResult read = engine::Files::ReadFile(path, static_cast<size_t>(kMaxBytes));
    switch (read.error) {
        case engine::Files::ReadError::None: r.text = std::move(read.bytes); break;
        case engine::Files::ReadError::Missing:
        case engine::Files::ReadError::NotAFile: r.error = "not a regular file"; break;
        case engine::Files::ReadError::TooLarge: r.error = fmt::format("larger than {} bytes", kMaxBytes); break;
        case engine::Files::ReadError::Unreadable: r.error = "cannot be opened"; break;
    }
    return r;
}

}  // namespace qm::app
