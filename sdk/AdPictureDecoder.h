#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/AdSource.h"

namespace qm::sdk {

struct AdPictureDecode {
    std::shared_ptr<const AdPicture> picture;
    std::string error;  // why there is no picture
};

// Decodes a PNG creative to straight RGBA8 on the calling thread (the sources call it on their
// own). The size in the header is checked before any pixel is decoded, so a small file that
// claims a huge picture costs nothing.
class AdPictureDecoder {
  public:
    static constexpr int kMaxSide = 4096;

    static AdPictureDecode DecodePng(std::string_view bytes, int maxSide = kMaxSide);
};

}  // namespace qm::sdk
