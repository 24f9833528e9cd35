/*
 * Checks an ad server's JSON answer and copies it into a typed struct. ParseAdServerAnswer reads
 * the members one after another and stops at the first bad one, so a failed parse carries a single
 * reason and no half-filled answer. The Read helpers return an empty string for success and
 * otherwise the reason, which goes into the error. The creative's path must also pass
 * IsSafeCreativePath before the answer is accepted.
 */
#include "sdk/AdServerAnswer.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/storage/BoundedJson.h"

namespace qm::sdk {

namespace {

// Within an answer the tighter kMaxText applies first, as the path is read by ReadText; this limit
// matters to direct callers of IsSafeCreativePath.
constexpr size_t kMaxCreativePath = 1024;
constexpr size_t kMaxText = 256;
// A countdown longer than this is a broken answer, not an ad anyone would sit through.
constexpr double kMaxDurationSeconds = 600;
// AdMob's precision types run from 0 (unknown) to 3 (precise).
constexpr int64_t kMaxPrecision = 3;

bool IsRewardedKind(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

bool SafeCreativeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '~';
}

AdServerAnswerParse Fail(std::string why) {
    AdServerAnswerParse p;
    p.error = std::move(why);
    return p;
}

// A member that must be a text of 1..kMaxText bytes; "" on success, else why not.
std::string ReadText(const nlohmann::json& doc, const char* key, std::string& out) {
    // On every failure out is left as it was. The length is counted in bytes, so text outside
    // ASCII reaches the limit with fewer characters.
    auto it = doc.find(key);
    if (it == doc.end()) return std::string("\"") + key + "\" is missing";
    if (!it->is_string()) return std::string("\"") + key + "\" is not a string";
    const auto& text = it->get_ref<const std::string&>();
    if (text.empty() || text.size() > kMaxText) return std::string("\"") + key + "\" is empty or too long";
    out = text;
    return "";
}

// The limit hi must not be negative, since it is cast to unsigned for the first comparison. That
// comparison has to precede the signed read, where 18446744073709551615 would turn into -1. A
// number written as 3.0 is refused, because the JSON library holds it as floating point.
std::string ReadInteger(const nlohmann::json& doc, const char* key, int64_t lo, int64_t hi, int64_t& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return std::string("\"") + key + "\" is missing";
    if (!it->is_number_integer()) return std::string("\"") + key + "\" is not an integer";
    // Unsigned values above the int64 range are out of range too.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi))
        return std::string("\"") + key + "\" is out of range";
    int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) return std::string("\"") + key + "\" is out of range";
    out = v;
    return "";
}

}  // namespace

bool IsSafeCreativePath(std::string_view path) {
    if (path.empty() || path.size() > kMaxCreativePath) return false;
    size_t start = 0;
    // The <= is what catches a trailing slash: for "a/" the second round starts at 2, equal to the
    // size, and finds an empty segment. For "a/b" start ends at 4, past the size of 3, and the
    // loop stops.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment)
            if (!SafeCreativeChar(c)) return false;
        start = end + 1;
    }
    return true;
}

AdServerAnswerParse ParseAdServerAnswer(std::string_view body, AdFormat format) {
    if (body.size() > kMaxAdAnswerBytes) return Fail("the answer is over 64 KiB");
    std::string why;
    // The object and its reward: two levels; anything deeper is refused before it is parsed.
    auto doc = engine::BoundedJson::Parse(body, {kMaxAdAnswerBytes, 2}, why);
    if (!doc) return Fail("the answer is " + why);
    if (!doc->is_object()) return Fail("the answer is not a JSON object");

    AdServerAnswer a;
    if (auto e = ReadText(*doc, "id", a.id); !e.empty()) return Fail(e);
    if (auto e = ReadText(*doc, "creative", a.creative); !e.empty()) return Fail(e);
    if (!IsSafeCreativePath(a.creative)) return Fail("\"creative\" is not a path below the server");
    auto duration = doc->find("duration_s");
    if (duration == doc->end()) return Fail("\"duration_s\" is missing");
    if (!duration->is_number()) return Fail("\"duration_s\" is not a number");
    a.durationSeconds = duration->get<double>();
    // Whole and fractional numbers both pass, and so do the limits 0 and 600 themselves.
    if (!std::isfinite(a.durationSeconds) || a.durationSeconds < 0 || a.durationSeconds > kMaxDurationSeconds)
        return Fail("\"duration_s\" is out of range");
    if (auto e = ReadInteger(*doc, "value_micros", 0, std::numeric_limits<int64_t>::max(), a.valueMicros); !e.empty())
        return Fail(e);
    if (auto e = ReadText(*doc, "currency", a.currency); !e.empty()) return Fail(e);
    // ReadInteger writes an int64_t, so the value goes through a local; after the check against 0
    // to 3 the cast to int loses nothing.
    int64_t precision = 0;
    if (auto e = ReadInteger(*doc, "precision", 0, kMaxPrecision, precision); !e.empty()) return Fail(e);
    a.precision = static_cast<int>(precision);

    // For the other formats a "reward" member is not looked at, so even a malformed one does not
    // spoil the answer.
    if (IsRewardedKind(format)) {
        auto reward = doc->find("reward");
        if (reward == doc->end()) return Fail("\"reward\" is missing");
        if (!reward->is_object()) return Fail("\"reward\" is not an object");
        AdReward r;
        if (auto e = ReadText(*reward, "type", r.type); !e.empty()) return Fail("reward " + e);
        if (auto e = ReadInteger(*reward, "amount", 0, std::numeric_limits<int64_t>::max(), r.amount); !e.empty())
            return Fail("reward " + e);
        a.reward = std::move(r);
    }
    AdServerAnswerParse p;
    p.answer = std::move(a);
    return p;
}

}  // namespace qm::sdk
