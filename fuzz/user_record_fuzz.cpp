// libFuzzer target: the stored progress record must never crash the reader, and whatever it
// accepts must write back to a record that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/UserDataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    std::string warning;
    auto record = qm::UserDataJson::Parse(text, error, &warning);
    if (!record) return 0;
    const std::string written = qm::UserDataJson::ToJson(*record);
    auto back = qm::UserDataJson::Parse(written, error, &warning);
    if (!back || qm::UserDataJson::ToJson(*back) != written) std::abort();
    return 0;
}
