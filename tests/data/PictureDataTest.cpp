/*
 * Tests the picture records that say where hidden objects lie, from JSON text to PictureData and
 * back, and the loader that finds records and sprites for a stage. The parser tests work on plain
 * strings; the loading tests use a packed assets folder and a separate content folder in which the
 * editor keeps its source files. A load first settles which of the two copies to read, and then
 * whether absent data may be replaced by an empty record or damaged data must be refused. Saving
 * writes to the content folder and leaves the package alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "analytics/DebugManager.h"
#include "data/PictureData.h"
#include "data/StageResLoader.h"
#include "engine/render/Sprite.h"
#include "tests/data/DataFixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using engine::LogType;
using testing::DataTest;

HiddenObjectData Object(float x, float y, float scaleX, float scaleY, std::string name) {
    HiddenObjectData h;
    h.x = x;
    h.y = y;
    h.scale_x = scaleX;
    h.scale_y = scaleY;
    h.sprite_name = std::move(name);
    return h;
}

// Drops the reason for a refusal; tests that check the reason call PictureData::Parse directly.
std::optional<PictureData> Parse(const std::string& text) {
    std::string error;
    return PictureData::Parse(text, error);
}

TEST(PictureDataParseTest, MaxZoomDefaultsToTwoWhenUnsetOrNotPositive) {
    struct Case {
        // The text is spliced in between two other members, so it has to bring its own trailing
        // comma.
        const char* maxZoom;  // the JSON member, or "" for none
        float expected;
    };
    // Zero and negative values count as unset and give 2, while a positive value such as 2.5 is
    // returned as it stands.
    for (const Case& c : {Case{"", 2}, Case{"\"max_zoom\": 0,", 2}, Case{"\"max_zoom\": -1,", 2},
                          Case{"\"max_zoom\": 2.5,", 2.5f}, Case{"\"max_zoom\": 3,", 3}}) {
        auto data = Parse(std::string(R"({"story_id": 1, "order_in_story": 1, "picture_name": "attic",)") +
                          c.maxZoom + "\"hiddenObjects\": []}");
        ASSERT_TRUE(data) << c.maxZoom;
        EXPECT_FLOAT_EQ(data->GetMaxZoom(), c.expected) << c.maxZoom;
    }
}

TEST(PictureDataParseTest, ReadsObjectsInOrderWithDefaultScalesAndIgnoresUnknownKeys) {
    auto data = Parse(R"({"story_id": 3, "order_in_story": 2, "picture_name": "forest", "max_zoom": 3,
        "painter": {"brush": [1, 2]},
        "hiddenObjects": [{"x": -1.5, "y": 2.25, "sprite_name": "old key"},
                          {"x": 0, "y": 0, "scale_x": 0.5, "scale_y": 2, "sprite_name": "teapot", "note": 1}]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->story_id, 3);
    EXPECT_EQ(data->order_in_story, 2);
    EXPECT_EQ(data->picture_name, "forest");
    ASSERT_EQ(data->hiddenObjects.size(), 2u);
    const HiddenObjectData& key = data->hiddenObjects[0];
    EXPECT_EQ(key.sprite_name, "old key");
    EXPECT_FLOAT_EQ(key.x, -1.5f);
    EXPECT_FLOAT_EQ(key.y, 2.25f);
    // The record gives no scale, so x and y fall back to 1. The z part is 1 in both objects, as
    // the format has no member for it.
    EXPECT_EQ(key.GetScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(data->hiddenObjects[1].GetScale(), engine::Vec3(0.5f, 2, 1));
    // The id is not read from the text: the second object gets 1, its position counted from zero.
    EXPECT_EQ(data->hiddenObjects[1].id, 1);

    // The scale is computed once, like the rest of the game expects.
    HiddenObjectData copy = data->hiddenObjects[1];
    // GetScale already ran on the original two lines up, and the copy carries that result along.
    // Changing scale_x to 9 therefore still gives 0.5, so scales have to be set before the first
    // GetScale call.
    copy.scale_x = 9;
    EXPECT_EQ(copy.GetScale().x, 0.5f);
}

TEST(PictureDataParseTest, TextThatIsNotPictureDataIsRefusedWithAReason) {
    struct Case {
        std::string text;
        // A fragment the error text must contain, so that a case refused for some other reason
        // still fails the test.
        const char* reason;
    };
    // The cases go from broken text to wrong types and then to limits. 1e12 does not fit a 32-bit
    // int, 1e300 is beyond the range of a float, 40 nested arrays exceed the allowed depth, and a
    // name of maxBytes characters passes the size limit once the JSON around it is added.
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"{\"hiddenObjects\": [", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"story_id": "three"})", "story_id"},
        {R"({"story_id": 1e12})", "story_id"},
        {R"({"max_zoom": 1e300})", "max_zoom"},
        {R"({"hiddenObjects": {}})", "hiddenObjects"},
        {R"({"hiddenObjects": [7]})", "hidden object 0"},
        {R"({"hiddenObjects": [{"x": 1, "y": 1}]})", "no sprite_name"},
        {R"({"hiddenObjects": [{"x": "1", "y": 1, "sprite_name": "a"}]})", "\"x\""},
        {std::string(40, '[') + std::string(40, ']'), "deeper"},
        {"{\"picture_name\": \"" + std::string(PictureData::kLimits.maxBytes, 'a') + "\"}", "bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PictureData::Parse(c.text, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

TEST(PictureDataParseTest, ARecordWithoutAKeyTheFormatAlwaysWritesIsDamaged) {
    const nlohmann::json good = nlohmann::json::parse(R"({"story_id": 3, "order_in_story": 2,
        "picture_name": "forest", "max_zoom": 3,
        "hiddenObjects": [{"x": 1, "y": 2, "scale_x": 1, "scale_y": 1, "sprite_name": "acorn"}]})");
    // The complete record must parse first; only then can a refusal below be put down to the one
    // key that was erased.
    ASSERT_TRUE(Parse(good.dump()));
    EXPECT_FALSE(Parse("{}")) << "an empty record is not a stage without objects";
    for (const char* key : {"story_id", "order_in_story", "picture_name", "hiddenObjects"}) {
        nlohmann::json damaged = good;
        damaged.erase(key);
        std::string error;
        EXPECT_FALSE(PictureData::Parse(damaged.dump(), error)) << key;
        // The message names the missing key in quotes, for example "story_id" is missing.
        EXPECT_NE(error.find(std::string("\"") + key + "\" is missing"), std::string::npos) << error;
    }
    for (const char* key : {"x", "y", "sprite_name"}) {
        nlohmann::json damaged = good;
        damaged["hiddenObjects"][0].erase(key);
        std::string error;
        EXPECT_FALSE(PictureData::Parse(damaged.dump(), error)) << key;
        // For a key inside an object the message gives the object's position, which is what an
        // editor of the file needs to find it.
        EXPECT_NE(error.find("hidden object 0"), std::string::npos) << error;
    }
    // Keys with a documented default may be left out.
    nlohmann::json defaults = good;
    defaults.erase("max_zoom");
    defaults["hiddenObjects"][0].erase("scale_x");
    defaults["hiddenObjects"][0].erase("scale_y");
    // All three optional keys are absent at once here, so the defaults do not depend on one
    // another.
    EXPECT_TRUE(Parse(defaults.dump()));
}

TEST(PictureDataParseTest, WritingAndReadingBackKeepsEveryField) {
    PictureData data;
    data.story_id = 5;
    data.order_in_story = 7;
    data.picture_name = "winter village";
    data.max_zoom = 2.5f;
    data.hiddenObjects.push_back(Object(1.25f, -3.5f, 0.75f, 1.5f, "sled"));
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump() throws on it by default.
    // ToJson has to cope with such a name and still produce text that parses.
    data.hiddenObjects.push_back(Object(0, 0, 1, 1, "bad \xff name"));
    const std::string json = data.ToJson();
    // The keys keep a fixed, readable order. Plain nlohmann::json sorts them by name, which would
    // put order_in_story before story_id and hiddenObjects before max_zoom, so both checks would
    // fail.
    EXPECT_LT(json.find("story_id"), json.find("order_in_story"));
    EXPECT_LT(json.find("max_zoom"), json.find("hiddenObjects"));
    auto back = Parse(json);
    ASSERT_TRUE(back);
    // Comparing the texts covers every written field at once: parsing and writing again must
    // change nothing.
    EXPECT_EQ(back->ToJson(), json);
    EXPECT_EQ(back->hiddenObjects[0].sprite_name, "sled");
    EXPECT_FLOAT_EQ(back->hiddenObjects[0].scale_y, 1.5f);
}

TEST(PictureDataPathTest, PathsFollowTheContentLayout) {
    EXPECT_EQ(PictureData::GetResPath("forest"), "StageData/forest_Data");
    EXPECT_EQ(PictureData::GetPicDataFileName(3, 12), "3_12_Data");
    // Resource paths carry no .json ending; it is added where a file is opened or written. A stage
    // can be addressed by picture name or by story and order, and each way has its own file name.
    EXPECT_EQ(PictureData::GetResPath(3, 12), "StageData/3_12_Data");
    EXPECT_EQ(StageResLoader::GetAtlasPath(4), "StageImages/AtlasStory_4");
    EXPECT_EQ(StageResLoader::GetStageResFolder(3, 2), "StageImages/3/LEVEL_2");
    // With a picture name the story number does not appear in the folder, unlike the by-order form
    // above.
    EXPECT_EQ(StageResLoader::GetStageResFolder(3, "forest"), "StageImages/forest");
    EXPECT_EQ(StageResLoader::GetStoryThumbnailName(3), "THUMBNAIL_STORY_3");
    EXPECT_EQ(StageResLoader::GetStageThumbnailName("forest"), "THUMBNAIL_forest");
    EXPECT_EQ(StageResLoader::GetStageThumbnailName(3, 2), "THUMBNAIL_LEVEL_3_2");
    EXPECT_EQ(StageResLoader::GetMiniGameAtlasPath("Endless", "Standard", "fruit"), "MiniGame/Endless/Standard/fruit");
    // These names become part of a path, so separators, dot names, control characters and the
    // empty name are refused. Spaces are allowed.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "tab\tname"}) EXPECT_FALSE(PictureData::IsPlainName(bad)) << bad;
    EXPECT_TRUE(PictureData::IsPlainName("winter village 2"));
}

class PictureLoadTest : public DataTest {
protected:
    void Configure(engine::EngineConfig& config) override {
        // The base settings go in first, so that the content folder set afterwards is not
        // overwritten by them.
        DataTest::Configure(config);
        config.contentDir = content_.str();
    }
    void SetUp() override {
        DataTest::SetUp();
        // Story 3 gets an atlas with two pictures by name, one by order (LEVEL_2) and one hidden
        // object. The width of 24 differs from the default of 16, so a test can recognise a sprite
        // from this atlas.
        WriteAtlas("StageImages/AtlasStory_3", {"forest", "camp", "LEVEL_2", "acorn"}, 24, 16);
    }
    // Builds a valid record whose first object names its origin, so a test can see which copy was
    // loaded. The name is inserted as it is and must need no JSON escaping.
    static std::string Doc(const std::string& firstObject) {
        return R"({"story_id": 3, "order_in_story": 2, "picture_name": "forest", "max_zoom": -1,
                   "hiddenObjects": [{"x": 0, "y": 0, "scale_x": 1, "scale_y": 1, "sprite_name": ")" +
               firstObject + R"("}]})";
    }
    void WriteSourceFile(const std::string& resPath, const std::string& text) {
        const fs::path file = content_.path() / (resPath + ".json");
        // An ofstream does not create folders, so the parent must exist before the file is opened.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // An absent record or an empty object list becomes a plain text, so a failed load shows up as
    // a mismatch instead of a bad access.
    static std::string FirstObject(const std::optional<PictureData>& data) {
        return data && !data->hiddenObjects.empty() ? data->hiddenObjects[0].sprite_name : "(none)";
    }
    // Every file under a folder, so that a test can see that loading wrote nothing.
    static std::vector<std::string> FilesUnder(const fs::path& folder) {
        std::vector<std::string> files;
        // The iterator promises no order, so the result suits comparison with an empty list or a
        // single file.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
        return files;
    }

    // Stands apart from assets_, so a test can tell files the editor wrote from files in the
    // package.
    engine::testing::TempDir content_;
};

TEST_F(PictureLoadTest, ADevelopmentBuildPrefersTheEditorsSourceFileWhilePlayersGetThePackedCopy) {
    WriteAsset("StageData/forest_Data.json", Doc("from package"));
    WriteSourceFile("StageData/forest_Data", Doc("from source"));
    EXPECT_EQ(PictureData::GetFilePath("forest"), (content_.path() / "StageData/forest_Data.json").string());
    struct Case {
        bool developmentBuild;
        const char* expected;
    };
    // Both copies exist in both rounds, so only the build kind decides. The last round leaves the
    // switch off, which is why it is set again below.
    for (const Case& c : {Case{true, "from source"}, Case{false, "from package"}}) {
        DebugManager::SetDevelopmentBuildForTests(c.developmentBuild);
        EXPECT_EQ(FirstObject(StageResLoader::LoadStagePictureData(3, "forest")), c.expected)
            << "development build: " << c.developmentBuild;
    }

    // A source file that does not read leaves the packed copy in play, with the reason logged.
    DebugManager::SetDevelopmentBuildForTests(true);
    // The text breaks off inside the array. The packed copy is still whole, so the load falls back
    // to it instead of failing.
    WriteSourceFile("StageData/forest_Data", "{\"hiddenObjects\": [");
    EXPECT_EQ(FirstObject(StageResLoader::LoadStagePictureData(3, "forest")), "from package");
    EXPECT_TRUE(log_.Contains("forest_Data.json cannot be read, using the packed copy", LogType::Error));
}

TEST_F(PictureLoadTest, TheEditorsSaveOfAPackedPictureIsWhatTheNextLoadReads) {
    DebugManager::SetDevelopmentBuildForTests(true);
    WriteAsset("StageData/forest_Data.json", Doc("from package"));
    auto data = StageResLoader::LoadStagePictureData(3, "forest");
    ASSERT_TRUE(data);
    data->hiddenObjects.push_back(Object(1, 2, 1, 1, "3_2_cup"));
    // A width of 24 is far below the big-picture size, so saving leaves max_zoom alone. From now
    // on the source file exists and takes precedence over the package.
    ASSERT_TRUE(data->SavePictureData(24));
    auto reloaded = StageResLoader::LoadStagePictureData(3, "forest");
    ASSERT_TRUE(reloaded);
    // One object came from the package and one was added, so the saved file holds the full record
    // and not just the change.
    ASSERT_EQ(reloaded->hiddenObjects.size(), 2u);
    EXPECT_EQ(reloaded->hiddenObjects[1].sprite_name, "3_2_cup");
    EXPECT_EQ(FilesUnder(content_.path()), std::vector<std::string>{"StageData/forest_Data.json"});
    EXPECT_EQ(ReadFile(AssetPath("StageData/forest_Data.json")), Doc("from package")) << "the package is untouched";
}

TEST_F(PictureLoadTest, APictureWithoutDataGetsAnEmptyRecordAndNothingIsWritten) {
    WriteAsset("StageData/forest_Data.json", "");  // empty, as if cut to nothing
    // Camp has no data file and forest has an empty one. Both have a sprite in the atlas, and that
    // is what entitles them to a new record.
    for (const char* picture : {"camp", "forest"}) {
        log_.Clear();
        auto data = StageResLoader::LoadStagePictureData(3, picture);
        ASSERT_TRUE(data) << picture;
        EXPECT_TRUE(log_.Contains("Picture json data not exist, making new one"));
        EXPECT_EQ(data->picture_name, picture);
        EXPECT_EQ(data->story_id, 3);
        EXPECT_TRUE(data->hiddenObjects.empty());
        // The field keeps the raw "unset" value, while GetMaxZoom turns it into 2. Code that saves
        // or compares must not mix the two.
        EXPECT_EQ(data->max_zoom, -1);
        EXPECT_FLOAT_EQ(data->GetMaxZoom(), 2);
    }
    EXPECT_TRUE(FilesUnder(content_.path()).empty());
    EXPECT_FALSE(fs::exists(DataPath("Resources")));
}

TEST_F(PictureLoadTest, NeitherPictureNorDataGivesNothingWithTheImagePath) {
    EXPECT_FALSE(StageResLoader::LoadStagePictureData(3, "lighthouse"));
    EXPECT_TRUE(log_.Contains("Picture image not found in path StageImages/lighthouse", LogType::Error));
    // Story 3 has a LEVEL_2 sprite but no LEVEL_5. The by-order message adds the sprite name to
    // the folder, hence LEVEL_5 twice.
    EXPECT_FALSE(StageResLoader::LoadStagePictureData(3, 5));
    EXPECT_TRUE(log_.Contains("Picture image not found in path StageImages/3/LEVEL_5/LEVEL_5", LogType::Error));
}

TEST_F(PictureLoadTest, TheByOrderLookupUsesTheByOrderPaths) {
    // Only the by-order file exists; a lookup through the name "forest" would not find it.
    WriteAsset("StageData/3_2_Data.json", Doc("by order"));
    auto data = StageResLoader::LoadStagePictureData(3, 2);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->hiddenObjects.at(0).sprite_name, "by order");
}

TEST_F(PictureLoadTest, DamagedDataOrAnUnsafeNameGivesNothingRatherThanAWonStage) {
    // One text is cut off and the other is valid JSON without the required keys. Unlike absent
    // data, neither may become an empty record: a stage with nothing left to find would count as
    // won.
    for (const char* damaged : {"{\"hiddenObjects\": [{\"x\": ", "{}"}) {
        log_.Clear();
        WriteAsset("StageData/forest_Data.json", damaged);
        EXPECT_FALSE(StageResLoader::LoadStagePictureData(3, "forest")) << damaged;
        EXPECT_TRUE(log_.Contains("Picture data of forest cannot be read", LogType::Error)) << damaged;
    }
    // "StageData/../secret_Data.json" would resolve to this very file, so the load can be refused
    // only because of the name, not because the file is missing.
    WriteAsset("secret_Data.json", Doc("outside"));
    EXPECT_FALSE(StageResLoader::LoadStagePictureData(3, "../secret"));
    EXPECT_TRUE(FilesUnder(content_.path()).empty());
}

TEST_F(PictureLoadTest, SavingWritesTheSourceFileWithTheBigPictureZoom) {
    struct Case {
        float maxZoom;
        float width;
        float saved;
    };
    // An unset zoom becomes 3 for a wide picture: 1200 is wide enough and 1100 is not, so there -1
    // is kept. A zoom already chosen, like 2.5, stays even at a width of 2160.
    for (const Case& c : {Case{-1, 1200, 3}, Case{-1, 1100, -1}, Case{0, 2160, 3}, Case{2.5f, 2160, 2.5f}}) {
        PictureData data;
        data.picture_name = "attic";
        data.max_zoom = c.maxZoom;
        data.hiddenObjects.push_back(Object(0.5f, 0.25f, 1, 1, "lamp"));
        ASSERT_TRUE(data.SavePictureData(c.width));
        std::string error;
        // Reads the written file directly instead of going through the loader, so the build kind
        // and the fallback to the package play no part.
        auto back = PictureData::Parse(ReadFile(PictureData::GetFilePath("attic")), error);
        ASSERT_TRUE(back);
        EXPECT_FLOAT_EQ(back->max_zoom, c.saved) << c.maxZoom << " at " << c.width;
        EXPECT_EQ(back->hiddenObjects.at(0).sprite_name, "lamp");
    }
}

// Without a content folder (an installed game) the editor has nowhere to save.
class PictureSaveWithoutContentFolderTest : public DataTest {};

TEST_F(PictureSaveWithoutContentFolderTest, SavingIsRefusedAndNothingIsWritten) {
    PictureData data;
    data.picture_name = "attic";
    data.hiddenObjects.push_back(Object(0.5f, 0.25f, 1, 1, "lamp"));
    // An empty path is how GetFilePath reports that no content folder is set, as this fixture does
    // not configure one.
    EXPECT_EQ(PictureData::GetFilePath("attic"), "");
    EXPECT_FALSE(data.SavePictureData(2160));
    EXPECT_TRUE(log_.Contains("no content folder (start the game with --content-dir DIR)", LogType::Error));
    EXPECT_FALSE(fs::exists(DataPath("Resources")));
}

TEST_F(PictureLoadTest, SpritesComeFromTheStoryAndThumbnailAtlases) {
    // Thumbnails live in two atlases shared by the stories, apart from the per-story atlas that
    // SetUp writes.
    WriteAtlas("StoryThumbnailAtlas", {"THUMBNAIL_STORY_3"});
    WriteAtlas("StageThumbnailAtlas", {"THUMBNAIL_forest", "THUMBNAIL_LEVEL_3_2"});
    auto story = StageResLoader::LoadStoryThumbnail(3);
    ASSERT_TRUE(story);
    EXPECT_EQ(story->name, "THUMBNAIL_STORY_3");
    ASSERT_TRUE(StageResLoader::LoadStageThumbnail(3, "forest"));
    EXPECT_EQ(StageResLoader::LoadStageThumbnail(3, "forest")->name, "THUMBNAIL_forest");
    EXPECT_EQ(StageResLoader::LoadStageThumbnail(3, 2)->name, "THUMBNAIL_LEVEL_3_2");
    auto picture = StageResLoader::LoadPictureSprite(3, "forest");
    ASSERT_TRUE(picture);
    // The width of 24 shows that the sprite comes from the story atlas; the thumbnail atlases here
    // use 16.
    EXPECT_EQ(picture->rect.width, 24);
    EXPECT_EQ(StageResLoader::LoadPictureSprite(3, 2)->name, "LEVEL_2");
    EXPECT_EQ(StageResLoader::LoadHiddenObjSprite(3, 2, "acorn")->name, "acorn");

    log_.Clear();
    // The atlas exists and only the sprite is absent, which is silent. A missing atlas, tested
    // below, is logged as a warning.
    EXPECT_FALSE(StageResLoader::LoadHiddenObjSprite(3, 2, "not drawn"));
    EXPECT_FALSE(StageResLoader::LoadStoryThumbnail(8));
    EXPECT_TRUE(log_.lines().empty()) << "a missing sprite is an empty image, without a message";

    EXPECT_FALSE(StageResLoader::LoadAtlas(9));
    EXPECT_FALSE(StageResLoader::LoadPictureSprite(9, "forest"));
    EXPECT_TRUE(log_.Contains("Stage 9 doesn't have atlas", LogType::Warning));
    EXPECT_FALSE(StageResLoader::LoadHiddenObjSprite(9, 1, "acorn"));
    // The hidden-object lookup knows the order as well, so its message says 9_1 where the others
    // say 9.
    EXPECT_TRUE(log_.Contains("Stage 9_1 doesn't have atlas", LogType::Warning));
}

TEST_F(PictureLoadTest, AMissingMiniGameAtlasStopsTheSpriteLookupWithItsNames) {
    WriteAtlas("MiniGame/Endless/Standard/fruit", {"fruit_1"});
    EXPECT_EQ(StageResLoader::LoadSpriteMiniGame("Endless", "Standard", "fruit", "fruit_1")->name, "fruit_1");
    EXPECT_FALSE(StageResLoader::LoadMiniGameAtlas("Endless", "Topic", "fruit"));
    try {
        // Other sprite lookups return nothing when the atlas is missing, but this one throws, so
        // callers must either catch it or make sure the atlas exists. The message repeats game,
        // mode and asset group.
        StageResLoader::LoadSpriteMiniGame("Endless", "Topic", "fruit", "fruit_1");
        // Reached only if nothing was thrown; without it a silent return would pass the test.
        ADD_FAILURE() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Mini game Endless, mode Topic, asset group fruit doesn't have atlas");
    }
}

}  // namespace
}  // namespace qm
