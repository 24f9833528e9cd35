/*
 * Finds a stream's duration without decoding audio. It checks the first page and its
 * identification header for the sample rate, then searches backwards for the last page that
 * carries a usable position.
 */
#include "engine/audio/OggVorbisInfo.h"

#include <cstring>

namespace engine {

namespace {

constexpr size_t kPageHeader = 27;  // up to and including the segment count

// Builds the value from the highest byte down, so the host's byte order does not matter: 44 AC 00
// 00 reads as 0xAC44, or 44100.
uint64_t ReadLE(std::span<const uint8_t> b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

bool IsPageAt(std::span<const uint8_t> b, size_t at) {
    return at + kPageHeader <= b.size() && std::memcmp(b.data() + at, "OggS", 4) == 0 && b[at + 4] == 0;
}

}  // namespace

std::optional<double> OggVorbisLength(std::span<const uint8_t> bytes) {
    if (!IsPageAt(bytes, 0)) return std::nullopt;
    const size_t segments = bytes[26];
    const size_t packet = kPageHeader + segments;
    // Identification header: type 1, "vorbis", version (4), channels (1), rate (4).
    if (packet + 16 > bytes.size() || bytes[packet] != 1 || std::memcmp(bytes.data() + packet + 1, "vorbis", 6) != 0)
        return std::nullopt;
    const uint64_t rate = ReadLE(bytes, packet + 12, 4);
    if (rate == 0) return std::nullopt;
    // Starts at the last offset where a whole header fits, 73 for 100 bytes. The first page check
    // guarantees at least 27 bytes, so the subtraction cannot wrap.
    for (size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
        if (!IsPageAt(bytes, at)) continue;
        const uint64_t granule = ReadLE(bytes, at + 6, 8);
        if (granule == ~uint64_t{0}) continue;  // page with no finished packet
        return static_cast<double>(granule) / static_cast<double>(rate);
    }
    return std::nullopt;
}

}  // namespace engine
