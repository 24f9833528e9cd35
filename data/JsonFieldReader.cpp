/*
 * Looks up keys of one JSON object and copies each value into the caller's variable once its type
 * and range are checked. The getters share Find(), return quietly on an absent key and report a
 * bad value through WrongType() and Fail(). Callers can thus read many fields in a row and test
 * ok() once at the end. The reader keeps a reference to the JSON, so the document must outlive it.
 */
#include "data/JsonFieldReader.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace qm {

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string what)
    : object_(object), what_(std::move(what)) {
    // This does not stop the caller: Find() treats a non-object as having no keys, so later
    // getters leave their targets alone while ok() is already false.
    if (!object_.is_object()) Fail(fmt::format("{} is not a JSON object", what_));
}

const nlohmann::json* JsonFieldReader::Find(const char* key) const {
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

void JsonFieldReader::Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
}

// Stops at the first absent key. A key that holds null counts as present.
void JsonFieldReader::Require(std::initializer_list<const char*> keys) {
    if (!object_.is_object()) return;  // already reported
    for (const char* key : keys)
        if (!Find(key)) return Fail(fmt::format("{}: \"{}\" is missing", what_, key));
}

void JsonFieldReader::WrongType(const char* key, const char* expected) {
    Fail(fmt::format("{}: \"{}\" is not {}", what_, key, expected));
}

bool JsonFieldReader::ToInt(const nlohmann::json& value, int& out) {
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Unsigned must be tested first, because is_number_integer() is also true for unsigned values.
    // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_float()) {
        // Some writers put integral values as 3.0.
        const double v = value.get<double>();
        // The range is checked before the cast, since casting an out-of-range double to int is
        // undefined. 3.0 gives 3, 3.5 differs from its floor and fails, and 2147483648.0 lies just
        // above hi.
        if (!std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

void JsonFieldReader::Int(const char* key, int& out) {
    const auto* v = Find(key);
    if (!v) return;
    int parsed = 0;
    if (!ToInt(*v, parsed)) return WrongType(key, "a whole number in range");
    out = parsed;
}

void JsonFieldReader::Double(const char* key, double& out) {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_number()) return WrongType(key, "a number");
    const double d = v->get<double>();
    if (!std::isfinite(d)) return WrongType(key, "a finite number");
    out = d;
}

void JsonFieldReader::Float(const char* key, float& out) {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_number()) return WrongType(key, "a number");
    const double d = v->get<double>();
    // A value can be finite as a double and still not fit a float: 1e39 is refused here because
    // the largest float is about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return WrongType(key, "a finite number in range");
    out = static_cast<float>(d);
}

void JsonFieldReader::Bool(const char* key, bool& out) {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) return WrongType(key, "true or false");
    out = v->get<bool>();
}

void JsonFieldReader::String(const char* key, std::string& out) {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_string()) return WrongType(key, "a string");
    out = v->get<std::string>();
}

// A value of the wrong type also returns false; only ok() tells it apart from an absent or null
// one.
bool JsonFieldReader::OptionalString(const char* key, std::string& out) {
    const auto* v = Find(key);
    if (!v || v->is_null()) return false;
    if (!v->is_string()) {
        WrongType(key, "a string or null");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

// The pointer leads into the caller's document, not to a copy. Null means either absent or of the
// wrong type, and only the latter sets the error.
const nlohmann::json* JsonFieldReader::Object(const char* key) {
    const auto* v = Find(key);
    if (!v) return nullptr;
    if (!v->is_object()) {
        WrongType(key, "an object");
        return nullptr;
    }
    return v;
}

const nlohmann::json* JsonFieldReader::Array(const char* key) {
    const auto* v = Find(key);
    if (!v) return nullptr;
    if (!v->is_array()) {
        WrongType(key, "an array");
        return nullptr;
    }
    return v;
}

}  // namespace qm
