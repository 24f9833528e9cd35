/*
 * Writes 16-bit PCM WAV data with a fixed 44-byte header and reads that same header back. Encode
 * builds the whole file in memory and Save hands it to an atomic write. ReadInfo accepts only this
 * exact layout, so a change to the header in Encode must be matched by its offsets.
 */
#include "tools/bake/WavWriter.h"

#include <fstream>

#include "tools/bake/BakeError.h"
#include "tools/bake/FileUtil.h"

namespace bake {
namespace {

// Low byte first: 0x12345678 is written as 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
uint32_t Get32(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift; as a plain int, a high top byte would run
    // into the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

std::vector<uint8_t> WavWriter::Encode(const std::vector<int16_t>& samples, int sampleRate,
                                       int channels) {
    if (channels < 1 || channels > 2 || sampleRate < 1000 || sampleRate > 192000)
        throw BakeError("wav: unsupported format");
    // The channel test above has to come first, since this remainder divides by channels.
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw BakeError("wav: samples are not whole frames");
    // The limit leaves room for the header sizes added below, so 36 + dataBytes cannot wrap around
    // 32 bits.
    if (samples.size() * 2 > 0xFFFFFF00u) throw BakeError("wav: too long for one file");
    auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

void WavWriter::Save(const std::vector<int16_t>& samples, int sampleRate,
                     const std::filesystem::path& path, int channels) {
    FileUtil::WriteAtomically(path, Encode(samples, sampleRate, channels));
}

std::optional<WavInfo> WavWriter::ReadInfo(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t h[44];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    auto tag = [&](int at, const char* t) { return std::equal(t, t + 4, h + at); };
    if (!tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || Get32(h + 16) != 16 ||
        Get16(h + 20) != 1 || !tag(36, "data"))
        return std::nullopt;
    WavInfo info;
    info.channels = Get16(h + 22);
    info.sampleRate = static_cast<int>(Get32(h + 24));
    info.bitsPerSample = Get16(h + 34);
    uint32_t dataBytes = Get32(h + 40);
    if (info.channels < 1 || info.bitsPerSample != 16 || info.sampleRate <= 0 ||
        Get32(h + 4) != 36 + dataBytes)
        return std::nullopt;
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // The real length must match the header, which rejects a truncated file or one with further
    // chunks.
    if (ec || size != 44u + dataBytes) return std::nullopt;
    // 176400 data bytes in stereo are 176400 / 4 = 44100 frames, one second at 44100 Hz.
    info.frames = dataBytes / (2u * static_cast<uint32_t>(info.channels));
    return info;
}

}  // namespace bake
