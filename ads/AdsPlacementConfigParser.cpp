/*
 * Turns the text of a placement configuration into records, or into an error message with no
 * records. The nesting depth is checked first, then the text is parsed without exceptions, and
 * each record is read field by field into a fresh default. The first bad field ends the whole
 * read; its message travels back as a string, where empty means success.
 */
#include "ads/AdsPlacementConfigParser.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/storage/BoundedJson.h"

namespace qm {

namespace {

using Json = nlohmann::ordered_json;  // member order matters: the last member counts

// Whole numbers from zero up are parsed as unsigned and are tested in that form: 3000000000
// exceeds 2147483647 and is refused instead of wrapping. A value such as 1.0 is held as a float
// and is refused too. On refusal out keeps its old value.
bool ReadInt(const Json& value, int& out) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    auto i = value.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

// A null member counts as absent.
const Json* Member(const Json& record, const char* name) {
    auto it = record.find(name);
    return it == record.end() || it->is_null() ? nullptr : &*it;
}

std::string ReadRecord(const Json& record, RemoteConfigAdsPlacementData& out) {
    if (!record.is_object()) return "a placement record is not an object";
    if (const Json* id = Member(record, "placementID"); id && !ReadInt(*id, out.placementID))
        return "\"placementID\" is not a whole number in range";
    if (const Json* show = Member(record, "show")) {
        if (!show->is_boolean()) return "\"show\" is not true or false";
        out.show = show->get<bool>();
    }
    if (const Json* priority = Member(record, "priority")) {
        if (!priority->is_array()) return "\"priority\" is not an array";
        std::vector<int> networks;
        for (const Json& n : *priority) {
            int network = 0;
            if (!ReadInt(n, network)) return "a network in \"priority\" is not a whole number in range";
            networks.push_back(network);
        }
        // Assigned only after every entry was read; an empty array gives an empty list, while an
        // absent one leaves the default.
        out.priority = std::move(networks);
    }
    return "";
}

}  // namespace

AdsPlacementConfig AdsPlacementConfig::Parse(const std::string& text) {
    AdsPlacementConfig config;
    auto fail = [&config](std::string why) {
        // Members read before the bad one may already have filled the records.
        config.records.clear();
        config.error = std::move(why);
        return config;
    };
    const int maxDepth = static_cast<int>(kMaxDepth);
    if (engine::BoundedJson::Depth(text, maxDepth) > maxDepth) return fail("nested deeper than 8 levels");
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    if (doc.empty()) return fail("no placement list");
    for (const auto& [name, list] : doc.items()) {
        if (!list.is_array()) return fail("a member is not an array of placement records");
        std::vector<RemoteConfigAdsPlacementData> records;
        for (const Json& record : list) {
            RemoteConfigAdsPlacementData data;
            if (auto why = ReadRecord(record, data); !why.empty()) return fail(why);
            records.push_back(std::move(data));
        }
        // With {"a": [r1, r2], "b": [r3]} only r3 is left; an empty last array leaves no records
        // and still counts as success.
        config.records = std::move(records);  // the last member's list remains
    }
    return config;
}

}  // namespace qm
