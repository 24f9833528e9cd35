/*
 * Turns picture records into JSON and back, and builds the resource and source file paths they are
 * kept under. Parse() reads the document with one JsonFieldReader and each hidden object with
 * another, passing the objects' errors up, so a damaged record yields nothing rather than a
 * partial picture. SavePictureData() picks a path by name or by story and order, then writes the
 * output of ToJson() there. An empty path means that there is no place to write.
 */
#include "data/PictureData.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "data/Const.h"
#include "data/JsonFieldReader.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

namespace qm {

namespace {

constexpr const char* kStageDataFolder = "StageData/";

bool OnPhone() {
    const std::string platform = engine::Engine::Current().application().platform();
    return platform == "Android" || platform == "iOS";
}

const std::string& ContentFolder() { return engine::Engine::Current().paths().ContentSource(); }

std::string FileForResource(const std::string& resourcePath) {
    // Without this check an empty folder would give "/StageData/...", a path at the root of the
    // file system.
    if (ContentFolder().empty()) return {};
    return ContentFolder() + "/" + resourcePath + ".json";
}

}  // namespace

bool PictureData::IsPlainName(const std::string& pictureName) {
    if (pictureName.empty() || pictureName == "." || pictureName == "..") return false;
    // unsigned char matters here: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative, fall below 0x20 and be refused as control characters.
    for (unsigned char c : pictureName)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string PictureData::GetResPath(const std::string& pictureName) {
    return kStageDataFolder + pictureName + "_Data";
}

std::string PictureData::GetFilePath(const std::string& pictureName) {
    // The name is checked here, where it becomes part of a file path; GetResPath() builds its
    // string from any name.
    if (!IsPlainName(pictureName)) {
        engine::Log::Error("Picture name \"{}\" cannot stand in a file name", pictureName);
        return {};
    }
    return FileForResource(GetResPath(pictureName));
}

std::string PictureData::GetPicDataFileName(int storyId, int orderInStory) {
    // Story 3 and order 7 give "3_7_Data", and so the resource path "StageData/3_7_Data".
    return fmt::format("{0}_{1}_Data", storyId, orderInStory);
}

std::string PictureData::GetResPath(int storyId, int orderInStory) {
    return kStageDataFolder + GetPicDataFileName(storyId, orderInStory);
}

std::string PictureData::GetFilePath(int storyId, int orderInStory) {
    return FileForResource(GetResPath(storyId, orderInStory));
}

std::optional<PictureData> PictureData::Parse(std::string_view json, std::string& error) {
    auto doc = engine::BoundedJson::Parse(json, kLimits, error);
    if (!doc) return std::nullopt;
    JsonFieldReader reader(*doc, "picture data");
    PictureData data;
    reader.Int("story_id", data.story_id);
    reader.Int("order_in_story", data.order_in_story);
    reader.String("picture_name", data.picture_name);
    reader.Float("max_zoom", data.max_zoom);
    if (const nlohmann::json* objects = reader.Array("hiddenObjects")) {
        data.hiddenObjects.reserve(objects->size());
        for (const auto& entry : *objects) {
            HiddenObjectData object;
            // The list size before the push is the index of this entry, so error texts count
            // hidden objects from 0.
            JsonFieldReader fields(entry, fmt::format("hidden object {}", data.hiddenObjects.size()));
            fields.Float("x", object.x);
            fields.Float("y", object.y);
            fields.Float("scale_x", object.scale_x);
            fields.Float("scale_y", object.scale_y);
            fields.String("sprite_name", object.sprite_name);
            // Catches an absent key as well as an empty text. For a value of the wrong type the
            // earlier type error stays, since Fail() keeps the first message.
            if (object.sprite_name.empty())
                fields.Fail(fmt::format("hidden object {} has no sprite_name", data.hiddenObjects.size()));
            fields.Require({"x", "y"});
            // The loop goes on and the faulty object is still added, but the failed reader makes
            // Parse() drop the whole picture at the end.
            if (!fields.ok()) reader.Fail(fields.error());
            // Must come before the push, while the size still equals this object's index; the
            // first object gets id 0.
            object.id = static_cast<int>(data.hiddenObjects.size());
            data.hiddenObjects.push_back(std::move(object));
        }
    }
    // A record without one of these was cut short or is not picture data: reading it as a
    // picture with nothing hidden would count the stage as won. max_zoom has a default.
    reader.Require({"story_id", "order_in_story", "picture_name", "hiddenObjects"});
    if (!reader.ok()) {
        error = reader.error();
        return std::nullopt;
    }
    return data;
}

std::string PictureData::ToJson() const {
    // ordered_json writes keys in the order they were inserted; the plain json type would sort
    // them by name.
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const auto& h : hiddenObjects)
        objects.push_back({{"x", h.x}, {"y", h.y}, {"scale_x", h.scale_x}, {"scale_y", h.scale_y},
                           {"sprite_name", h.sprite_name}});
    nlohmann::ordered_json doc = {{"story_id", story_id},
                                  {"order_in_story", order_in_story},
                                  {"picture_name", picture_name},
                                  {"max_zoom", max_zoom},
                                  {"hiddenObjects", std::move(objects)}};
    // A name that is not valid UTF-8 is written with replacement characters, never thrown on.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool PictureData::SavePictureData(float pictureWidthPixels) {
    if (OnPhone()) {
        engine::Log::Error("Can't save json data on mobile");
        return false;
    }
    // Only an unset zoom is filled in, so a positive max_zoom stays as it is. The new value
    // remains in this object even if the save is refused or fails further down.
    if (max_zoom <= 0 && pictureWidthPixels > Const::BIG_PICTURE_WIDTH) max_zoom = Const::ZOOM_MAX_BIG_PICTURE;
    if (ContentFolder().empty()) {
        engine::Log::Error("Can't save picture data: no content folder (start the game with --content-dir DIR)");
        return false;
    }
    // A name that GetFilePath() refuses gives an empty path and ends the save; it does not fall
    // back to the story and order numbers.
    const std::string path = picture_name.empty() ? GetFilePath(story_id, order_in_story) : GetFilePath(picture_name);
    if (path.empty()) return false;
    std::string why;
    if (engine::Files::WriteFileAtomic(path, ToJson() + "\n", &why)) return true;
    engine::Log::Error("Picture data {} cannot be saved: {}", path, why);
    return false;
}

}  // namespace qm
