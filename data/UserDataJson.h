#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/BoundedJson.h"
#include "data/UserData.h"

namespace qm {

// The JSON form of the progress record: keys in the documented order, date-times as
// "MM/dd/yyyy HH:mm:ss" or null. Reading ignores unknown keys; a known key of the wrong type
// makes the record unreadable, so that a damaged record is kept aside rather than silently
// half-read and written back.
class UserDataJson {
public:
    // A realistic record is a few kilobytes; the cap leaves room for years of play.
    static constexpr engine::BoundedJson::Limits kLimits{4 << 20, 12};

    static std::string ToJson(const UserData& data);
    // Nothing, with the reason in error, for text that is not a progress record. A free-hint
    // time that is not a date reads as null and is reported in warning.
    static std::optional<UserData> Parse(std::string_view text, std::string& error, std::string* warning = nullptr);
};

}  // namespace qm
