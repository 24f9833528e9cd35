/*
 * Reads the JSON list of house ads and picks from it. Load reads the file and passes its text to
 * Parse, which checks the whole document through ReadEntries before handing anything out. Promoted
 * and NearestFullscreen then work on entries whose sides are known to be at least 1.
 */
#include "sdk/HouseAdIndex.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"

namespace qm::sdk {

namespace {

constexpr int kMaxSide = 4096;

// Fails on the first broken entry, so one bad item rejects the whole index. An empty list is
// valid, a missing one is not.
bool ReadEntries(const nlohmann::json& doc, const char* key, std::vector<HouseAdIndex::Entry>& out,
                 std::string& error) {
    auto list = doc.find(key);
    if (list == doc.end() || !list->is_array()) {
        error = std::string("the house-ad index has no \"") + key + "\" list";
        return false;
    }
    for (const auto& item : *list) {
        HouseAdIndex::Entry e;
        auto text = [&](const char* k, std::string& v) {
            auto it = item.find(k);
            if (it == item.end() || !it->is_string()) return false;
            v = it->get<std::string>();
            return !v.empty();
        };
        auto side = [&](const char* k, int& v) {
            auto it = item.find(k);
            if (it == item.end() || !it->is_number_integer()) return false;
            // Range-checked at 64 bits before narrowing: 4294967297 cast straight to a 32-bit int
            // would typically become 1 and pass.
            auto n = it->get<int64_t>();
            if (n < 1 || n > kMaxSide) return false;
            v = static_cast<int>(n);
            return true;
        };
        // The order matters: the item has to be an object before its fields are looked up, and
        // e.file has to be filled before its path is checked. HouseAdSource joins that path to the
        // assets folder as it stands.
        if (!item.is_object() || !text("file", e.file) || !text("promotes", e.promotes) || !side("width", e.width) ||
            !side("height", e.height) || !engine::Resources::IsSafeRelativePath(e.file)) {
            error = std::string("the house-ad index has a broken entry in \"") + key + "\"";
            return false;
        }
        out.push_back(std::move(e));
    }
    return true;
}

}  // namespace

bool HouseAdIndex::Parse(const std::string& text, HouseAdIndex& out, std::string& error) {
    std::string why;
    auto doc = engine::BoundedJson::Parse(text, {kMaxBytes, 3}, why);
    if (!doc) {
        error = "the house-ad index is " + why;
        return false;
    }
    if (!doc->is_object()) {
        error = "the house-ad index is not a JSON object";
        return false;
    }
    // Built aside and moved out at the end, so a failed parse leaves the caller's index untouched.
    HouseAdIndex index;
    if (!ReadEntries(*doc, "fullscreen", index.fullscreen, error) || !ReadEntries(*doc, "banner", index.banner, error))
        return false;
    out = std::move(index);
    return true;
}

bool HouseAdIndex::Load(const std::string& assetsDir, HouseAdIndex& out, std::string& error) {
    auto file = engine::Files::ReadFile(assetsDir + "/" + kPath, kMaxBytes);
    if (!file.ok()) {
        error = std::string("the house-ad index ") + kPath + " is " + file.Describe();
        return false;
    }
    return Parse(file.bytes, out, error);
}

std::vector<std::string> HouseAdIndex::Promoted() const {
    std::vector<std::string> names;
    // Entries promoting a, a, b give a, b: several sizes of one picture count once.
    for (const auto& e : fullscreen)
        if (std::find(names.begin(), names.end(), e.promotes) == names.end()) names.push_back(e.promotes);
    return names;
}

const HouseAdIndex::Entry* HouseAdIndex::NearestFullscreen(const std::string& promotes, int screenWidth,
                                                           int screenHeight) const {
    // Sides below 1 are raised to 1, which avoids a division by zero and the logarithm of zero. A
    // 1080 by 1920 screen gives ln 0.5625, about -0.575.
    const double screen = std::log(static_cast<double>(std::max(screenWidth, 1)) / std::max(screenHeight, 1));
    const Entry* best = nullptr;
    double bestDistance = 0;
    for (const auto& e : fullscreen) {
        if (e.promotes != promotes) continue;
        // Aspects compare as ratios: 9:16 is as far from 3:4 as 3:4 is from 1:1.
        double distance = std::abs(std::log(static_cast<double>(e.width) / e.height) - screen);
        // On that screen a 3:4 picture is about 0.288 away and a 1:2 one about 0.118, so 1:2 wins.
        // The strict comparison keeps the earlier entry on a tie.
        if (!best || distance < bestDistance) {
            best = &e;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace qm::sdk
