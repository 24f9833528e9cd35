/*
 * Reads whole files, replaces files through a temporary neighbour and computes FNV-1a hashes. The
 * text versions go through the byte versions, so both share the same error handling.
 */
#include "tools/bake/FileUtil.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "tools/bake/BakeError.h"

namespace bake {
namespace fs = std::filesystem;

std::vector<uint8_t> FileUtil::ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BakeError("cannot read " + path.string());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtil::ReadText(const fs::path& path) {
    auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void FileUtil::WriteAtomically(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the temporary
    // file below fails and throws.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, so the buffered bytes are written
        // out first.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw BakeError("cannot write " + path.string());
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw BakeError("cannot write " + path.string());
    }
    fs::rename(temp, path, ec);
    if (ec) throw BakeError("cannot write " + path.string() + ": " + ec.message());
}

void FileUtil::WriteAtomically(const fs::path& path, const std::string& text) {
    WriteAtomically(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Passing an earlier result as h continues that hash, as if the two buffers were one. A size of
// zero returns h unchanged.
uint64_t FileUtil::Fnv1a(const void* data, size_t size, uint64_t h) {
    auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

std::string FileUtil::Hash(const std::vector<uint8_t>& bytes) {
    return fmt::format("{:016x}", Fnv1a(bytes.data(), bytes.size()));
}

}  // namespace bake
