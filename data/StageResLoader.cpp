/*
 * Turns story, stage and mini-game identifiers into resource names and fetches the sprites,
 * atlases and picture data behind them. Atlas lookups build a path, load the atlas and end in
 * FindSprite, which turns a missing atlas or name into null; the order-based picture and object
 * lookups use a loose sprite when the story has no atlas. Picture data goes through
 * LoadPictureData, which tries the text sources in turn and then uses the picture's existence to
 * tell a new stage from a wrong reference. The class keeps no state of its own, so calls need no
 * order among themselves, just a current engine.
 */
#include "data/StageResLoader.h"

#include <fmt/format.h>

#include <functional>
#include <stdexcept>

#include "analytics/DebugManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"

namespace qm {

namespace {

engine::Resources& Res() { return engine::Engine::Current().resources(); }

std::string ReadFileIfPresent(const std::string& path) {
    if (path.empty()) return {};
    engine::Files::ReadResult read = engine::Files::ReadFile(path, PictureData::kLimits.maxBytes);
    // A missing file is an ordinary case and stays silent, since the caller goes on to the packed
    // copy; other read errors are logged.
    if (!read.ok() && read.error != engine::Files::ReadError::Missing)
        engine::Log::Error("Picture data file {} is {}", path, read.Describe());
    return std::move(read.bytes);
}

// A text resource named without its extension, as the content refers to it.
std::string LoadTextResource(const std::string& path) {
    // An unsafe path gives the same empty text as an absent resource, so the caller cannot tell
    // the two apart.
    if (!engine::Resources::IsSafeRelativePath(path)) return {};
    // The ".json" name wins when both exist: for "a/b", "a/b.json" is tried before "a/b".
    for (const std::string& candidate : {path + ".json", path})
        if (Res().Exists(candidate)) return Res().LoadText(candidate);
    return {};
}

// The shared steps of both lookups. The packed copy is what players get; a development build
// reads the level editor's source file first, so that its saves show without a rebuild. A
// missing picture data file gives a new record in memory: loading never writes.
std::optional<PictureData> LoadPictureData(const std::string& label, const std::string& filePath,
                                           const std::string& resPath,
                                           const std::function<StageResLoader::SpritePtr()>& loadPicture,
                                           PictureData blank, const std::string& missingPath) {
    if (DebugManager::IsDevelopmentBuild()) {
        // An absent, unreadable or empty source file falls through to the packed copy, and so does
        // one that fails to parse, after an error is logged.
        if (const std::string source = ReadFileIfPresent(filePath); !source.empty()) {
            std::string error;
            if (auto data = PictureData::Parse(source, error)) return data;
            engine::Log::Error("Picture data source {} cannot be read, using the packed copy: {}", filePath, error);
        }
    }
    // Once packed text exists it settles the result: if parsing fails, the empty optional is
    // returned and the blank record below is not reached, so damage is not mistaken for a new
    // stage.
    if (const std::string packed = LoadTextResource(resPath); !packed.empty()) {
        std::string error;
        auto data = PictureData::Parse(packed, error);
        if (!data) engine::Log::Error("Picture data of {} cannot be read: {}", label, error);
        return data;
    }
    // The picture is loaded through a callback so that this work is done just when no data text
    // was found. The sprite itself is dropped; its existence is what counts.
    if (loadPicture()) {
        engine::Log::Info("Picture json data not exist, making new one");
        return blank;
    }
    engine::Log::Error("Picture image not found in path {}", missingPath);
    return std::nullopt;
}

}  // namespace

StageResLoader::SpritePtr StageResLoader::FindSprite(const AtlasPtr& atlas, const std::string& name) {
    // Contains is asked before GetSprite, so an unknown name ends here as null.
    if (!atlas || !atlas->Contains(name)) return nullptr;
    return atlas->GetSprite(name);
}

StageResLoader::AtlasPtr StageResLoader::LoadAtlasQuietly(const std::string& path) {
    // The existence test needs the extension while LoadAtlas takes the bare path:
    // "StageImages/AtlasStory_3" is loaded if "StageImages/AtlasStory_3.json" exists.
    if (!engine::Resources::IsSafeRelativePath(path) || !Res().Exists(path + ".json")) return nullptr;
    return Res().LoadAtlas(path);
}

std::string StageResLoader::GetAtlasPath(int storyID) {
    return fmt::format("{0}/AtlasStory_{1}", kStageImagesFolder, storyID);
}

StageResLoader::AtlasPtr StageResLoader::LoadAtlas(int storyID) { return LoadAtlasQuietly(GetAtlasPath(storyID)); }

StageResLoader::SpritePtr StageResLoader::LoadPictureSprite(int storyID, const std::string& pictureName) {
    AtlasPtr atlas = LoadAtlas(storyID);
    // Unlike the lookup by order, a lookup by name has no loose sprite to turn to, so a missing
    // atlas ends it.
    if (!atlas) {
        engine::Log::Warning("Stage {0} doesn't have atlas", storyID);
        return nullptr;
    }
    return FindSprite(atlas, pictureName);
}

StageResLoader::SpritePtr StageResLoader::LoadPictureSprite(int storyID, int orderInStory) {
    AtlasPtr atlas = LoadAtlas(storyID);
    const std::string name = fmt::format("LEVEL_{0}", orderInStory);
    // An existing atlas has the final word: a name it lacks gives null and the loose sprite is not
    // tried. Without an atlas, story 2, order 4 loads "StageImages/2/LEVEL_4/LEVEL_4".
    if (atlas) return FindSprite(atlas, name);
    engine::Log::Warning("Stage {0}_{1} doesn't have atlas", storyID, orderInStory);
    return Res().LoadSprite(GetStageResFolder(storyID, orderInStory) + "/" + name);
}

StageResLoader::SpritePtr StageResLoader::LoadHiddenObjSprite(int storyID, int orderInStory,
                                                              const std::string& objName) {
    AtlasPtr atlas = LoadAtlas(storyID);
    if (atlas) return FindSprite(atlas, objName);
    engine::Log::Warning("Stage {0}_{1} doesn't have atlas", storyID, orderInStory);
    return Res().LoadSprite(GetStageResFolder(storyID, orderInStory) + "/" + objName);
}

std::string StageResLoader::GetStageResFolder(int storyId, int orderInStory) {
    return fmt::format("{0}/{1}/LEVEL_{2}", kStageImagesFolder, storyId, orderInStory);
}

// The story takes no part in this path, so two stories naming the same picture share one folder.
std::string StageResLoader::GetStageResFolder(int /*storyId*/, const std::string& pictureName) {
    return std::string(kStageImagesFolder) + "/" + pictureName;
}

std::string StageResLoader::GetStoryThumbnailName(int storyID) { return fmt::format("THUMBNAIL_STORY_{0}", storyID); }

std::string StageResLoader::GetStageThumbnailName(const std::string& pictureName) {
    return "THUMBNAIL_" + pictureName;
}

std::string StageResLoader::GetStageThumbnailName(int storyId, int orderInStory) {
    return fmt::format("THUMBNAIL_LEVEL_{0}_{1}", storyId, orderInStory);
}

StageResLoader::SpritePtr StageResLoader::LoadStoryThumbnail(int storyID) {
    return FindSprite(Res().LoadAtlas(kStoryThumbnailAtlas), GetStoryThumbnailName(storyID));
}

StageResLoader::SpritePtr StageResLoader::LoadStageThumbnail(int /*storyId*/, const std::string& pictureName) {
    return FindSprite(Res().LoadAtlas(kStageThumbnailAtlas), GetStageThumbnailName(pictureName));
}

StageResLoader::SpritePtr StageResLoader::LoadStageThumbnail(int storyId, int orderInStory) {
    return FindSprite(Res().LoadAtlas(kStageThumbnailAtlas), GetStageThumbnailName(storyId, orderInStory));
}

std::string StageResLoader::GetMiniGameAtlasPath(const std::string& name, const std::string& mode,
                                                 const std::string& assetGroup) {
    return fmt::format("MiniGame/{0}/{1}/{2}", name, mode, assetGroup);
}

StageResLoader::AtlasPtr StageResLoader::LoadMiniGameAtlas(const std::string& name, const std::string& mode,
                                                           const std::string& assetGroup) {
    return LoadAtlasQuietly(GetMiniGameAtlasPath(name, mode, assetGroup));
}

StageResLoader::SpritePtr StageResLoader::LoadSpriteMiniGame(const std::string& name, const std::string& mode,
                                                             const std::string& assetGroup,
                                                             const std::string& objName) {
    AtlasPtr atlas = LoadMiniGameAtlas(name, mode, assetGroup);
    // A missing atlas throws, but a name missing from an existing atlas still gives null, so
    // callers must handle both.
    if (!atlas)
        throw std::runtime_error(
            fmt::format("Mini game {0}, mode {1}, asset group {2} doesn't have atlas", name, mode, assetGroup));
    return FindSprite(atlas, objName);
}

std::optional<PictureData> StageResLoader::LoadStagePictureData(int storyId, const std::string& pictureName) {
    // The name becomes part of file and resource paths below, so it is checked before any path is
    // built from it.
    if (!PictureData::IsPlainName(pictureName)) {
        engine::Log::Error("Picture image not found in path {}{}: not a plain picture name", "StageImages/",
                           pictureName);
        return std::nullopt;
    }
    // These fields reach the caller just when the blank record is used; a parsed record is
    // returned as it was read, without the requested ids written into it.
    PictureData blank;
    blank.picture_name = pictureName;
    blank.story_id = storyId;
    return LoadPictureData(pictureName, PictureData::GetFilePath(pictureName), PictureData::GetResPath(pictureName),
                           [&] { return LoadPictureSprite(storyId, pictureName); }, std::move(blank),
                           "StageImages/" + pictureName);
}

std::optional<PictureData> StageResLoader::LoadStagePictureData(int storyId, int orderInStory) {
    PictureData blank;
    blank.story_id = storyId;
    blank.order_in_story = orderInStory;
    // The last argument serves the error message alone and names the loose sprite's path, the
    // final place the picture was looked for.
    return LoadPictureData(PictureData::GetPicDataFileName(storyId, orderInStory),
                           PictureData::GetFilePath(storyId, orderInStory), PictureData::GetResPath(storyId, orderInStory),
                           [&] { return LoadPictureSprite(storyId, orderInStory); }, std::move(blank),
                           fmt::format("{0}/LEVEL_{1}", GetStageResFolder(storyId, orderInStory), orderInStory));
}

}  // namespace qm
