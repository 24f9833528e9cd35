/*
 * Runs whole bakes into temporary folders and judges them by the files left behind and the
 * progress lines. Tiny builds the small configuration, Bake runs it and returns the log, and
 * Snapshot turns a folder into a map that can be compared with another. The tests cover equal
 * output across thread counts, skipping and redoing of steps, limits on picture sizes and hidden
 * objects, and error texts for bad recipes. The skipping test is one long sequence on a single
 * folder, so its bakes depend on their order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "tests/tools/BakeRuns.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/Baker.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/QoiWriter.h"

namespace bake {
namespace {
namespace fs = std::filesystem;
using engine::testing::TempDir;

// Every file under a folder and the hash of its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keys are paths relative to the folder, so two bakes in different temporary folders can
    // compare equal. A missing file, an extra one or a changed byte each makes the maps differ.
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = FileUtil::Hash(FileUtil::ReadBytes(e.path()));
    return out;
}

// Two stories with two stages each give the 4 stages and 4 pictures that the log checks look for.
BakeConfig Tiny(const fs::path& out, int threads) {
    return testing::QuickConfig(out, threads, {.stories = 2, .stagesPerStory = 2, .scale = 0.08, .seed = 11});
}
using testing::Bake;

TEST(BakeTest, SameInputsGiveTheSameBytesWhateverTheThreadCount) {
    TempDir a, b;
    Bake(Tiny(a.path(), 1));
    Bake(Tiny(b.path(), 3));
    auto first = Snapshot(a.path()), second = Snapshot(b.path());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first.count("database.db"));
    EXPECT_TRUE(first.count("StageImages/AtlasStory_2.json"));
    EXPECT_TRUE(first.count("StageData/attic_2_Data.json"));
    // Only two stories are baked, so an atlas for a third would mean the limit was ignored.
    EXPECT_FALSE(first.count("StageImages/AtlasStory_3.json"));
}

TEST(BakeTest, SkipsUnchangedStepsAndRedoesChangedOnes) {
    TempDir dir;
    std::string first = Bake(Tiny(dir.path(), 2));
    EXPECT_NE(first.find("bake: database 2 stories, 4 stages in "), std::string::npos) << first;
    EXPECT_NE(first.find("bake: pictures 4 in "), std::string::npos) << first;

    std::string again = Bake(Tiny(dir.path(), 2));
    EXPECT_NE(again.find("database unchanged, skipped"), std::string::npos) << again;
    EXPECT_NE(again.find("pictures unchanged, skipped"), std::string::npos) << again;

    auto config = Tiny(dir.path(), 2);
    // The seed feeds the pictures but not the database, so only the pictures step may run again.
    config.seed = 12;
    std::string reseeded = Bake(config);
    EXPECT_NE(reseeded.find("database unchanged, skipped"), std::string::npos) << reseeded;
    EXPECT_NE(reseeded.find("bake: pictures 4 in "), std::string::npos) << reseeded;

    // A deleted output is made again even though the inputs did not change.
    fs::remove(dir.path() / "StageThumbnailAtlas.json");
    EXPECT_NE(Bake(config).find("bake: pictures 4 in "), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.path() / "StageThumbnailAtlas.json"));

    // Fewer stages: files only the bigger bake wrote are removed.
    config.stagesPerStory = 1;
    // With one stage per story, the second kitchen stage is stale while the first is still wanted.
    // Checking both shows that the cleanup removes no more than it should.
    Bake(config);
    EXPECT_FALSE(fs::exists(dir.path() / "StageData/kitchen_2_Data.json"));
    EXPECT_TRUE(fs::exists(dir.path() / "StageData/kitchen_1_Data.json"));
}

TEST(BakeTest, PicturesFollowTheContentRules) {
    BakeConfig config;
    config.out = "unused";
    auto plans = Baker(config, std::cout).Plan();
    ASSERT_EQ(plans.size(), 35u);
    int wide = 0;
    for (auto& p : plans) {
        EXPECT_GE(p.width, 1080) << p.pictureName;
        EXPECT_LE(p.width, 2160) << p.pictureName;
        EXPECT_GT(p.height, p.width) << p.pictureName;
        EXPECT_LE(p.height, 4096) << p.pictureName;
        // The zoom limit hangs on the width alone: a 1080 px picture gets 2 and a 2160 px one gets
        // 3. The comparison below adds 1 to the count for each wide picture.
        EXPECT_EQ(p.maxZoom, p.width > 1100 ? 3 : 2);
        wide += p.width > 1100;
    }
    EXPECT_GE(wide, 10);

    TempDir dir;
    Bake(Tiny(dir.path(), 2));
    auto data = nlohmann::json::parse(FileUtil::ReadText(dir.path() / "StageData/kitchen_1_Data.json"));
    EXPECT_EQ(data["story_id"], 1);
    EXPECT_EQ(data["order_in_story"], 1);
    EXPECT_EQ(data["picture_name"], "kitchen_1");
    size_t hidden = data["hiddenObjects"].size();
    EXPECT_GE(hidden, 8u);
    EXPECT_LE(hidden, 20u);
    for (auto& o : data["hiddenObjects"])
        for (const char* key : {"x", "y", "scale_x", "scale_y", "sprite_name"}) EXPECT_TRUE(o.contains(key)) << key;
    auto size = QoiWriter::ReadSize(dir.path() / "StageImages/AtlasStory_1_0.qoi");
    // The size is optional, so it must be checked before it is dereferenced below.
    ASSERT_TRUE(size);
    EXPECT_LE(size->width, 4096);
}

TEST(BakeTest, FailsNamingTheBrokenInput) {
    TempDir assets, art, out;
    // Writes the recipe over the previous one, bakes, and passes only if a BakeError is thrown
    // whose text contains the expected part. The art folder stays empty throughout, which is what
    // makes the missing art case fail.
    auto expectError = [&](const std::string& recipe, const std::string& expected) {
        FileUtil::WriteAtomically(assets.path() / "stories.json", recipe);
        BakeConfig config = Tiny(out.path(), 1);
        config.assets = assets.path();
        config.art = art.path();
        config.stories = 0;
        try {
            Bake(config);
            ADD_FAILURE() << "no error for " << recipe;
        } catch (const BakeError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    };
    expectError("{\"stories\": [", "stories.json: not valid JSON");
    expectError("{\"stories\": [{\"id\": 1}], \"decoys\": []}", "stories.json");
    std::string objects;
    // Builds 24 objects with codes 1f310 to 1f333. The first, 10 + 0, is the one whose svg the
    // missing art check expects to see named.
    for (int i = 0; i < 24; ++i) objects += std::string(i ? "," : "") + "{\"code\":\"1f3" + std::to_string(10 + i) + "\",\"name\":\"o" + std::to_string(i) + "\"}";
    std::string story = "{\"stories\":[{\"id\":1,\"setting\":\"kitchen\",\"name\":\"N\",\"description\":\"D\","
                        "\"palette\":{\"top\":\"#ffffff\",\"bottom\":\"#ffffff\",\"floor\":\"#ffffff\","
                        "\"floor_dark\":\"#ffffff\",\"accent\":\"#ffffff\"},\"objects\":[" + objects + "]}],\"decoys\":[]}";
    expectError(story, (art.path() / "1f310.svg").string());  // art missing
    std::string badColour = story;
    // Only the first colour, the palette's top, is replaced. The art is still missing here, so
    // this case also requires the colour to be rejected before the art is looked up.
    badColour.replace(badColour.find("#ffffff"), 7, "#fffzff");
    expectError(badColour, "bad colour \"#fffzff\"");
}

}  // namespace
}  // namespace bake
