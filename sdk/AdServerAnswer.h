#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/AdSource.h"

namespace qm::sdk {

// What an ad server says to one ad request, read from the JSON object of a 200 answer.
struct AdServerAnswer {
    std::string id;
    std::string creative;  // a path below the server's URL, already found safe
    double durationSeconds = 0;
    int64_t valueMicros = 0;
    std::string currency;
    int precision = 0;
    std::optional<AdReward> reward;  // set for the rewarded kinds only
};

struct AdServerAnswerParse {
    std::optional<AdServerAnswer> answer;
    std::string error;  // why the body is not an ad answer; never quotes the body at length
    bool ok() const { return answer.has_value(); }
};

constexpr size_t kMaxAdAnswerBytes = 64 * 1024;

// Reads the answer to a request for format: an object with "id", "creative", "duration_s",
// "value_micros", "currency", "precision" and, for the rewarded kinds, "reward" {"type",
// "amount"}. Members it does not know are ignored; a member of the wrong type, out of range,
// or missing makes the whole answer unusable.
AdServerAnswerParse ParseAdServerAnswer(std::string_view body, AdFormat format);

// True when path may be put after "{URL}/" without leaving the server's folder: segments of
// letters, digits, '.', '_', '-' and '~' joined by single '/', none of them "." or "..", and no
// scheme, host, query, fragment or %-escape. Anything else could point the fetch elsewhere.
bool IsSafeCreativePath(std::string_view path);

}  // namespace qm::sdk
