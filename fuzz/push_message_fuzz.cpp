// libFuzzer target: a file dropped into the push inbox must never crash the reader (however
// long or deep), and whatever it accepts must write back to a document that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/MessagingService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    auto message = qm::sdk::MessagingService::ParseMessage(text, error);
    if (!message) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : message->data) data[key] = value;
    const nlohmann::json doc{{"from", message->from}, {"data", std::move(data)}};
    auto back = qm::sdk::MessagingService::ParseMessage(doc.dump(), error);
    if (!back || back->from != message->from || back->data != message->data) std::abort();
    return 0;
}
