/*
 * Turns the player's progress record into JSON text and back. Writing goes from the record down
 * through stories to stages, using an ordered JSON type so keys stay in the order they are added.
 * Reading takes the same path: Parse hands each story to ReadStory, which hands each stage to
 * ReadStage, and a failure below climbs back as text in the error argument. A record is returned
 * only when every level has succeeded.
 */
#include "data/UserDataJson.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "data/JsonFieldReader.h"

namespace qm {

namespace {

using ordered = nlohmann::ordered_json;

// Each inner pair starts with a string, which makes nlohmann build an object here instead of an
// array of arrays.
ordered StageToJson(const StageSaveData& s) {
    return ordered{{"orderInStory", s.orderInStory},
                   {"stageID", s.stageID},
                   {"starAcquired", s.starAcquired},
                   {"isCompleted", s.isCompleted},
                   {"isUnlocked", s.isUnlocked},
                   {"timePlayed", s.timePlayed},
                   {"foundHiddenObjects", s.foundHiddenObjects}};
}

ordered StoryToJson(const StorySaveData& s) {
    ordered stages = ordered::object();
    // The map is walked in NumericKeyLess order and the ordered object keeps it, so the written
    // stages follow the map's ordering.
    for (const auto& [key, stage] : s.stageSaves) stages[key] = StageToJson(stage);
    return ordered{{"storyID", s.storyID}, {"stageSaves", std::move(stages)}, {"isUnlocked", s.isUnlocked}};
}

// Fields are read one after another with no check between them; the reader's verdict is asked for
// once, at the end.
bool ReadStage(const nlohmann::json& json, const std::string& key, StageSaveData& stage, std::string& error) {
    JsonFieldReader r(json, fmt::format("stage save \"{}\"", key));
    r.Int("orderInStory", stage.orderInStory);
    r.Int("stageID", stage.stageID);
    r.Int("starAcquired", stage.starAcquired);
    r.Bool("isCompleted", stage.isCompleted);
    r.Bool("isUnlocked", stage.isUnlocked);
    r.Double("timePlayed", stage.timePlayed);
    if (const nlohmann::json* found = r.Array("foundHiddenObjects")) {
        for (const auto& name : *found) {
            if (!name.is_string()) {
                r.Fail(fmt::format("stage save \"{}\": a found object is not a name", key));
                // Names gathered before the bad one stay in stage, but the false result makes
                // ReadStory drop the whole stage.
                break;
            }
            stage.foundHiddenObjects.push_back(name.get<std::string>());
        }
    }
    error = r.error();
    return r.ok();
}

bool ReadStory(const nlohmann::json& json, const std::string& key, StorySaveData& story, std::string& error) {
    JsonFieldReader r(json, fmt::format("story save \"{}\"", key));
    r.Int("storyID", story.storyID);
    r.Bool("isUnlocked", story.isUnlocked);
    if (const nlohmann::json* stages = r.Object("stageSaves")) {
        for (const auto& [stageKey, stageJson] : stages->items()) {
            StageSaveData stage;
            // Returns at once because error already holds the stage's message; going on to the
            // assignment at the end would replace it with that of the story's own reader, which
            // was never told of the failure.
            if (!ReadStage(stageJson, stageKey, stage, error)) return false;
            story.stageSaves.insert_or_assign(stageKey, std::move(stage));
        }
    }
    error = r.error();
    return r.ok();
}

}  // namespace

std::string UserDataJson::ToJson(const UserData& data) {
    ordered items = ordered::object();
    for (const auto& [key, amount] : data.itemsOwned) items[key] = amount;
    ordered stories = ordered::object();
    for (const auto& [key, story] : data.storySaves) stories[key] = StoryToJson(story);
    ordered doc{{"version", data.version},
                {"hintAcquired", data.hintAcquired},
                {"itemsOwned", std::move(items)},
                {"storySaves", std::move(stories)},
                {"stagesPlayed", data.stagesPlayed},
                {"timeGiveNextFreeHint", data.timeGiveNextFreeHint
                                             ? ordered(LocalDateTime::Format(*data.timeGiveNextFreeHint))
                                             : ordered(nullptr)}};
    // Names that are not valid UTF-8 are written with replacement characters, never thrown on.
    return doc.dump(-1, ' ', false, ordered::error_handler_t::replace);
}

std::optional<UserData> UserDataJson::Parse(std::string_view text, std::string& error, std::string* warning) {
    auto doc = engine::BoundedJson::Parse(text, kLimits, error);
    if (!doc) return std::nullopt;
    UserData data;
    JsonFieldReader r(*doc, "progress record");
    // Written as text; a hand-edited whole number is read the same way.
    if (auto it = doc->find("version"); it != doc->end() && it->is_number_integer())
        data.version = it->dump();
    else
        r.OptionalString("version", data.version);
    r.Int("hintAcquired", data.hintAcquired);
    r.Int("stagesPlayed", data.stagesPlayed);
    if (const nlohmann::json* items = r.Object("itemsOwned")) {
        for (const auto& [key, amount] : items->items()) {
            int value = 0;
            // Item ids are free-form keys, not known field names, so each amount is converted
            // directly and a failure is passed to the reader by hand.
            if (!JsonFieldReader::ToInt(amount, value)) {
                r.Fail(fmt::format("progress record: item \"{}\" is not a whole number in range", key));
                break;
            }
            // Of two keys that the map's ordering counts as equal, the later value wins.
            data.itemsOwned.insert_or_assign(key, value);
        }
    }
    if (const nlohmann::json* stories = r.Object("storySaves")) {
        for (const auto& [key, storyJson] : stories->items()) {
            StorySaveData story;
            std::string storyError;
            if (!ReadStory(storyJson, key, story, storyError)) {
                // Moves the nested message into the record's reader; without this the final check
                // would not see that a story had failed.
                r.Fail(storyError);
                break;
            }
            data.storySaves.insert_or_assign(key, std::move(story));
        }
    }
    std::string when;
    if (r.OptionalString("timeGiveNextFreeHint", when)) {
        data.timeGiveNextFreeHint = LocalDateTime::Parse(when);
        // The warning pointer may be null, and a bad date does not call Fail, so the rest of the
        // record is still returned.
        if (!data.timeGiveNextFreeHint && warning)
            *warning = fmt::format("progress record: timeGiveNextFreeHint \"{}\" is not a date; reading it as unset",
                                   when);
    }
    // The one place where failures of the fields, items and stories are collected. The partly
    // filled data is dropped here, so callers never receive half a record.
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    return data;
}

}  // namespace qm
