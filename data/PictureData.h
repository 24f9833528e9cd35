#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/BoundedJson.h"
#include "data/HiddenObjectData.h"

namespace qm {

// Where the hidden objects of one picture lie and how far the player may zoom into it: the
// JSON document "StageData/{picture}_Data".
class PictureData {
public:
    int story_id = 0;
    int order_in_story = 0;
    std::string picture_name;
    // <= 0 means the default zoom of 2.
    float max_zoom = -1;
    std::vector<HiddenObjectData> hiddenObjects;

    static constexpr float kDefaultMaxZoom = 2;
    // Picture data is small: a few hundred objects at most.
    static constexpr engine::BoundedJson::Limits kLimits{1 << 20, 8};

    float GetMaxZoom() const { return max_zoom > 0 ? max_zoom : kDefaultMaxZoom; }

    // "StageData/{picture}_Data", the packed text resource.
    static std::string GetResPath(const std::string& pictureName);
    // The editable source file in the content folder ("{content}/StageData/..._Data.json"),
    // where the level editor saves; "" without a content folder, or (logged) for a picture
    // name that is not a plain file name.
    static std::string GetFilePath(const std::string& pictureName);
    // "{story}_{order}_Data", for pictures without a name.
    static std::string GetPicDataFileName(int storyId, int orderInStory);
    static std::string GetResPath(int storyId, int orderInStory);
    static std::string GetFilePath(int storyId, int orderInStory);
    // A picture name that can stand in a path: not empty, no folder separators, not "." or
    // "..", no control characters.
    static bool IsPlainName(const std::string& pictureName);

    // Reads a document; unknown keys are ignored, absent scales are 1 and an absent max_zoom
    // is unset. Nothing, with the reason in error, for text that is not picture data, including
    // a record or hidden object that lacks a key the format always writes.
    static std::optional<PictureData> Parse(std::string_view json, std::string& error);
    // Every key, in the documented order.
    std::string ToJson() const;

    // Saves the editable source file (authoring only). A picture wider than the big-picture
    // width whose max_zoom is still unset gets the big-picture zoom. Refused (logged) on phones
    // and without a content folder.
    bool SavePictureData(float pictureWidthPixels = 0);
};

}  // namespace qm
