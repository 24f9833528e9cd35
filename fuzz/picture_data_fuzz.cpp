// libFuzzer target: picture data from the package must never crash the reader, and whatever
// it accepts must write back to a document that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/PictureData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    auto data = qm::PictureData::Parse(text, error);
    if (!data) return 0;
    const std::string written = data->ToJson();
    auto back = qm::PictureData::Parse(written, error);
    if (!back || back->ToJson() != written) std::abort();
    return 0;
}
