#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

// File helpers shared by the steps; every failure throws BakeError naming the path.
class FileUtil {
public:
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
    static std::string ReadText(const std::filesystem::path& path);
    // Writes next to the target and renames, so a reader never sees half a file.
    static void WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    static void WriteAtomically(const std::filesystem::path& path, const std::string& text);
    // 64-bit FNV-1a, printed as 16 hex digits.
    static std::string Hash(const std::vector<uint8_t>& bytes);
    static uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 0xCBF29CE484222325ull);
};

}  // namespace bake
