#include "app/ScriptFile.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

namespace qm::app {

ScriptFile::Result ScriptFile::Read(const std::string& path) {
    Result r;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        r.error = "not a regular file";
        return r;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) {
        r.error = fmt::format("larger than {} bytes", kMaxBytes);
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "cannot be opened";
        return r;
    }
    // Read no more than the cap even if the file grew since it was measured.
    r.text.resize(static_cast<size_t>(kMaxBytes) + 1);
    in.read(r.text.data(), static_cast<std::streamsize>(r.text.size()));
    r.text.resize(static_cast<size_t>(in.gcount()));
    if (r.text.size() > kMaxBytes) {
        r.text.clear();
        r.error = fmt::format("larger than {} bytes", kMaxBytes);
    }
    return r;
}

}  // namespace qm::app
