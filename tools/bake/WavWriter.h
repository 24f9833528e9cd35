#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace bake {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint32_t frames = 0;
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
    }
};

// 16-bit PCM WAV files: a RIFF header, one "fmt " chunk and one "data" chunk, little-endian
// whatever the host, so the same samples always give the same bytes.
class WavWriter {
  public:
    // Interleaved samples; throws BakeError when the count is not a whole number of frames.
    static std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int sampleRate,
                                       int channels = 1);
    static void Save(const std::vector<int16_t>& samples, int sampleRate,
                     const std::filesystem::path& path, int channels = 1);
    // The header of a file this writer could have made; nothing for anything else.
    static std::optional<WavInfo> ReadInfo(const std::filesystem::path& path);
};

}  // namespace bake
