/*
 * Converts completion counts to JSON text and back, with strict checks on the way in. Parse tests
 * the size before parsing, the depth during it, then the shape and each count. It succeeds or
 * fails as a whole: one bad count refuses the text, and no partial progress is returned.
 */
#include "services/Tutorial/TutorialProgress.h"

#include <fmt/format.h>

#include <cstdint>
#include <nlohmann/json.hpp>

namespace qm {

namespace {

// Keeps a hostile id or value from flooding the error log.
std::string Shortened(const std::string& text) {
    constexpr size_t kShown = 40;
    // A text of 40 bytes passes whole; one of 41 becomes its first 40 and three dots.
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

}  // namespace

std::string TutorialProgress::ToJson() const {
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    for (const auto& [id, count] : finishedTutorials) counts[id] = count;
    const nlohmann::ordered_json doc{{"finishedTutorials", std::move(counts)}};
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
    // default handler would throw.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<TutorialProgress> TutorialProgress::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = fmt::format("{} bytes, more than the {} allowed", text.size(), kMaxBytes);
        return std::nullopt;
    }
    // The parser itself does not recurse; the depth check keeps whatever walks the result safe
    // and drops deep values as they are read.
    bool tooDeep = false;
    auto depthGuard = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth <= kMaxDepth) return true;
        // Returning false only drops the value and parsing goes on, so the flag has to remember
        // that it happened.
        tooDeep = true;
        return false;
    };
    const nlohmann::json doc = nlohmann::json::parse(text, depthGuard, false);
    if (tooDeep) {
        error = fmt::format("nested deeper than {} levels", kMaxDepth);
        return std::nullopt;
    }
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const auto counts = doc.find("finishedTutorials");
    if (counts == doc.end() || !counts->is_object()) {
        error = "no \"finishedTutorials\" object";
        return std::nullopt;
    }
    TutorialProgress progress;
    for (const auto& [id, count] : counts->items()) {
        std::optional<int> value;
        if (count.is_number_unsigned()) {
            // Compared at full width before the cast, so 4294967297 is refused and does not wrap
            // to 1. A fraction such as 1.5 matches neither branch and leaves value empty.
            if (count.get<uint64_t>() <= kMaxCount) value = static_cast<int>(count.get<uint64_t>());
        } else if (count.is_number_integer()) {
            const int64_t n = count.get<int64_t>();
            if (n >= 0 && n <= kMaxCount) value = static_cast<int>(n);
        }
        if (!value) {
            error = fmt::format("the count of \"{}\" is {}, not a whole number from 0 to {}", Shortened(id),
                                Shortened(count.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)),
                                kMaxCount);
            return std::nullopt;
        }
        progress.finishedTutorials.emplace(id, *value);
    }
    return progress;
}

}  // namespace qm
