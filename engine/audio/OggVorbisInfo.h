#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// Length in seconds of an Ogg Vorbis file from its headers alone: the sample rate of the
// identification header and the sample count (granule position) of the last page. nullopt
// when the bytes are not a well-formed Ogg Vorbis stream.
std::optional<double> OggVorbisLength(std::span<const uint8_t> bytes);

}  // namespace engine
