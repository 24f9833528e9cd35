#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/PictureData.h"

namespace engine {
struct Sprite;
class SpriteAtlas;
}  // namespace engine

namespace qm {

// The one place that builds the resource paths and sprite names of the stage artwork and
// loads them. A sprite name the atlas lacks gives null without a message (an empty image).
class StageResLoader {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    using AtlasPtr = std::shared_ptr<engine::SpriteAtlas>;

    static constexpr const char* kStageImagesFolder = "StageImages";
    static constexpr const char* kStoryThumbnailAtlas = "StoryThumbnailAtlas";
    static constexpr const char* kStageThumbnailAtlas = "StageThumbnailAtlas";

    // "StageImages/AtlasStory_{story}".
    static std::string GetAtlasPath(int storyID);
    // The story's atlas (pictures and object sprites), or null without a message.
    static AtlasPtr LoadAtlas(int storyID);
    // The picture sprite by name; warns "Stage {0} doesn't have atlas" when the atlas is missing.
    static SpritePtr LoadPictureSprite(int storyID, const std::string& pictureName);
    // Sprite "LEVEL_{order}"; without the atlas, the loose sprite "{stage folder}/LEVEL_{order}".
    static SpritePtr LoadPictureSprite(int storyID, int orderInStory);
    // The object's sprite; without the atlas, the loose sprite "{stage folder}/{objName}".
    static SpritePtr LoadHiddenObjSprite(int storyID, int orderInStory, const std::string& objName);
    // "StageImages/{story}/LEVEL_{order}".
    static std::string GetStageResFolder(int storyId, int orderInStory);
    // "StageImages/{picture}".
    static std::string GetStageResFolder(int storyId, const std::string& pictureName);

    // Sprite names in the thumbnail atlases.
    static std::string GetStoryThumbnailName(int storyID);                        // THUMBNAIL_STORY_{id}
    static std::string GetStageThumbnailName(const std::string& pictureName);     // THUMBNAIL_{picture}
    static std::string GetStageThumbnailName(int storyId, int orderInStory);      // THUMBNAIL_LEVEL_{s}_{o}
    static SpritePtr LoadStoryThumbnail(int storyID);
    static SpritePtr LoadStageThumbnail(int storyId, const std::string& pictureName);
    static SpritePtr LoadStageThumbnail(int storyId, int orderInStory);

    // Mini-game atlases "MiniGame/{name}/{mode}/{asset group}", the mode written by its name
    // (NotSet, Topic, Standard, Special).
    static std::string GetMiniGameAtlasPath(const std::string& name, const std::string& mode,
                                            const std::string& assetGroup);
    // Null without a message when the atlas is missing.
    static AtlasPtr LoadMiniGameAtlas(const std::string& name, const std::string& mode,
                                      const std::string& assetGroup);
    // Throws std::runtime_error "Mini game {0}, mode {1}, asset group {2} doesn't have atlas"
    // when the atlas is missing.
    static SpritePtr LoadSpriteMiniGame(const std::string& name, const std::string& mode,
                                        const std::string& assetGroup, const std::string& objName);

    // The picture data of a stage: in a development build the editable source file when it
    // reads, else the packed resource, else a new empty record (not saved) when the picture
    // exists, else nothing (logged). Damaged packed data gives nothing, logged: a stage must
    // not count as won because its data could not be read.
    static std::optional<PictureData> LoadStagePictureData(int storyId, const std::string& pictureName);
    static std::optional<PictureData> LoadStagePictureData(int storyId, int orderInStory);

private:
    static SpritePtr FindSprite(const AtlasPtr& atlas, const std::string& name);
    static AtlasPtr LoadAtlasQuietly(const std::string& path);
};

}  // namespace qm
