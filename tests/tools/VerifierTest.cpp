/*
 * A small bake is made once, copied for each test and then damaged in one known way, after which
 * the verifier must name that damage. Tables of cases pair a function that breaks the copy with a
 * fragment of the report it should cause. Files are edited by reading JSON, changing it in memory
 * and writing it back, and the database by SQL. The shared bake is just a source for copies, so
 * the tests don't depend on their order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "tests/tools/BakeRuns.h"
#include "tools/bake/Baker.h"
#include "tools/bake/Database.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/Verifier.h"
#include "tools/bake/WavWriter.h"

namespace bake {
namespace {
namespace fs = std::filesystem;
using engine::testing::TempDir;
using nlohmann::json;

// One small but complete bake shared by the suite; each test breaks its own copy.
class VerifierTest : public ::testing::Test {
public:
    // Runs once before the first test of the suite, when no fixture object exists yet, which is
    // why the bake is held in a static member.
    static void SetUpTestSuite() {
        baked_ = std::make_unique<TempDir>();
        BakeConfig config;
        config.out = baked_->path();
        config.scale = 0.06;
        testing::Bake(config);
    }
    // Lets go of the bake while the test program is still running, not during the destruction of
    // statics at exit.
    static void TearDownTestSuite() { baked_.reset(); }
    // GoogleTest makes a new fixture for each test, so dir_ starts out new and gets a full copy of
    // the bake.
    void SetUp() override { fs::copy(baked_->path(), dir_.path(), fs::copy_options::recursive); }

    // Malformed JSON makes parse throw, which fails the test at the spot where the file was read.
    // The helpers are public because the case lambdas reach them through a VerifierTest reference,
    // and a test's derived class could not use protected members that way.
    json Read(const std::string& file) { return json::parse(FileUtil::ReadText(dir_.path() / file)); }
    // Edits made to a document from Read have no effect on disk until they are passed to this
    // method.
    void Write(const std::string& file, const json& doc) { FileUtil::WriteAtomically(dir_.path() / file, doc.dump()); }
    // Runs a new verifier on the present state of the copy and joins its findings with line
    // breaks. A test can then look for one fragment, wherever it stands and whatever other
    // problems the same damage causes.
    std::string Problems() {
        std::string all;
        for (auto& p : Verifier(dir_.path()).Run()) all += p + "\n";
        return all;
    }

    static std::unique_ptr<TempDir> baked_;
    TempDir dir_;
};
std::unique_ptr<TempDir> VerifierTest::baked_;

TEST_F(VerifierTest, AFreshBakePasses) {
    // One verifier is kept for both steps, because the summary is asked of the object that has
    // done the run.
    Verifier verifier(dir_.path());
    EXPECT_TRUE(verifier.Run().empty());
    EXPECT_NE(verifier.Summary().find("7 stories, 35 stages"), std::string::npos) << verifier.Summary();
}

TEST_F(VerifierTest, ReportsEveryBrokenPictureDataAndThumbnail) {
    // The lambdas that use this path capture it by reference, so it has to be declared outside the
    // table and outlive the loop.
    const std::string data = "StageData/garden_2_Data.json";
    struct Case {
        const char* name;
        std::function<void(VerifierTest&)> breakIt;
        const char* expected;
    };
    // The expected text is a fragment, as one kind of damage may lead to several reports.
    const Case cases[] = {
        {"duplicate sprite name",
         [&](VerifierTest& t) {
             json d = t.Read(data);
             // The second object takes the first one's name; the rest of its record stays as
             // baked, so the name is the sole change.
             d["hiddenObjects"][1]["sprite_name"] = d["hiddenObjects"][0]["sprite_name"];
             t.Write(data, d);
         },
         "used twice"},
        {"object outside the picture",
         [&](VerifierTest& t) {
             json d = t.Read(data);
             d["hiddenObjects"][0]["x"] = 50.0;
             t.Write(data, d);
         },
         "lies outside the picture"},
        {"object not in the atlas",
         [&](VerifierTest& t) {
             json d = t.Read(data);
             // The report must name both the sprite and the atlas searched, which for this garden
             // stage is that of story 3.
             d["hiddenObjects"][0]["sprite_name"] = "no_such_thing";
             t.Write(data, d);
         },
         "\"no_such_thing\" is not in StageImages/AtlasStory_3"},
        {"missing key", [&](VerifierTest& t) { json d = t.Read(data); d.erase("max_zoom"); t.Write(data, d); },
         "key \"max_zoom\" missing"},
        {"not JSON", [&](VerifierTest& t) { FileUtil::WriteAtomically(t.dir_.path() / data, std::string("{oops")); },
         "garden_2_Data.json: not a JSON object"},
        {"data file missing", [&](VerifierTest& t) { fs::remove(t.dir_.path() / data); }, "garden_2_Data.json missing"},
        {"stage thumbnail missing",
         [](VerifierTest& t) {
             json a = t.Read("StageThumbnailAtlas.json");
             // A reference into the document, so the erase below changes what is written back.
             auto& s = a["sprites"];
             // remove_if moves the kept entries to the front and erase cuts off the rest. If no
             // entry had this name, nothing would be cut, and the case would fail for want of a
             // report.
             s.erase(std::remove_if(s.begin(), s.end(), [](const json& e) { return e["name"] == "THUMBNAIL_beach_4"; }), s.end());
             t.Write("StageThumbnailAtlas.json", a);
         },
         "no THUMBNAIL_beach_4 in StageThumbnailAtlas"},
        {"story thumbnail atlas missing", [](VerifierTest& t) { fs::remove(t.dir_.path() / "StoryThumbnailAtlas.json"); },
         "StoryThumbnailAtlas.json: missing"},
        {"page over the limit",
         [](VerifierTest& t) {
             // A QOI header claiming 5000 px wide is all the check reads.
             std::vector<uint8_t> qoi = FileUtil::ReadBytes(t.dir_.path() / "StageImages/AtlasStory_1_0.qoi");
             // Bytes 4 to 7 hold the width, high byte first: 0x13 * 256 + 0x88 = 4864 + 136 =
             // 5000. The pixel data after the header is left as it was.
             qoi[4] = 0, qoi[5] = 0, qoi[6] = 0x13, qoi[7] = 0x88;
             FileUtil::WriteAtomically(t.dir_.path() / "StageImages/AtlasStory_1_0.qoi", qoi);
         },
         "over 4096"},
        {"page that is no image",
         [](VerifierTest& t) { FileUtil::WriteAtomically(t.dir_.path() / "StageImages/AtlasStory_2_0.qoi", std::string("qoi")); },
         "AtlasStory_2.json: page \"AtlasStory_2_0.qoi\" missing or not a PNG or QOI image"},
        {"orders with a gap",
         [](VerifierTest& t) {
             // The database object is local to the lambda, so it is gone before the verifier looks
             // at the same file.
             Database db(t.dir_.path() / "database.db", false);
             // The stage keeps its row and changes its place from 3 to 9, so the number of stages
             // is still right and only the sequence can give the damage away.
             db.Exec("UPDATE StageData SET order_in_story = 9 WHERE story_id = 4 AND order_in_story = 3");
         },
         "story 4 orders are not 1, 2, 3"},
        {"picture name climbing out of the folder",
         [](VerifierTest& t) {
             Database db(t.dir_.path() / "database.db", false);
             // The name has slashes and parent steps in it. The report must quote it, so that the
             // row can be found.
             db.Exec("UPDATE StageData SET picture_name = '../../secret' WHERE id = 1");
         },
         "picture_name \"../../secret\" is not a plain name"},
        {"a story missing",
         [](VerifierTest& t) {
             Database db(t.dir_.path() / "database.db", false);
             // Just the story's row goes; its stages stay in the other table and may cause reports
             // of their own.
             db.Exec("DELETE FROM StoryData WHERE id = 6");
         },
         "story 6 missing"},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The folder has to go first: a recursive copy without an overwrite option fails on files
        // that already exist, and the damage of the case before would remain. The copy creates the
        // folder again.
        fs::remove_all(dir_.path());
        fs::copy(baked_->path(), dir_.path(), fs::copy_options::recursive);
        tc.breakIt(*this);
        std::string problems = Problems();
        EXPECT_NE(problems.find(tc.expected), std::string::npos) << problems;
    }
}

TEST_F(VerifierTest, ListsEveryProblemNotJustTheFirst) {
    // The two files belong to different stories, so a check that stopped at its first finding, or
    // after one story, would come up short.
    fs::remove(dir_.path() / "StageData/kitchen_1_Data.json");
    fs::remove(dir_.path() / "StageData/winter_village_5_Data.json");
    auto problems = Verifier(dir_.path()).Run();
    // The exact count also shows that a missing file gives one report, with no further ones for
    // the contents that could not be read.
    EXPECT_EQ(problems.size(), 2u);
}

TEST_F(VerifierTest, ReportsAWrongSchema) {
    // The baked database already has both tables, so the CREATE statements below need a new file.
    fs::remove(dir_.path() / "database.db");
    {
        // The inner block ends the database object's life before Problems opens the folder.
        Database db(dir_.path() / "database.db", false);
        db.Exec("CREATE TABLE StoryData (id INTEGER, title TEXT)");
        db.Exec("CREATE TABLE StageData (id INTEGER, picture_name TEXT, story_id INTEGER, order_in_story INTEGER)");
    }
    std::string problems = Problems();
    // The columns found are quoted in the report. The next check makes sure that a wrong first
    // table does not keep the second from being looked at.
    EXPECT_NE(problems.find("StoryData columns are \"id INTEGER, title TEXT\""), std::string::npos) << problems;
    EXPECT_NE(problems.find("StageData columns"), std::string::npos) << problems;
}

TEST_F(VerifierTest, ReportsBrokenItemsEndlessContentThemesSoundsAndTutorials) {
    const std::string field = "MiniGame/Endless/Standard/Objects.json";
    // Changes the document in memory; the caller still has to write it back. The predicate has
    // type auto so that each case can pass its own lambda.
    auto dropSprites = [](json& atlas, auto pred) {
        auto& s = atlas["sprites"];
        s.erase(std::remove_if(s.begin(), s.end(), pred), s.end());
    };
    struct Case {
        const char* name;
        std::function<void(VerifierTest&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"item record missing",
         [](VerifierTest& t) { fs::remove(t.dir_.path() / "PlayerItemData/2.json"); },
         "PlayerItemData/2.json: missing"},
        {"item renamed",
         [](VerifierTest& t) {
             json d = t.Read("PlayerItemData/3.json");
             // The record stays complete and readable, so this tests the name tied to item number
             // 3 and not the file's form.
             d["item_name"] = "Sonar";
             t.Write("PlayerItemData/3.json", d);
         },
         "PlayerItemData/3.json: item_name is not \"Radar\""},
        {"item icon not in the skin",
         [](VerifierTest& t) {
             json d = t.Read("PlayerItemData/1.json");
             // The name is well formed but has no picture behind it, so the verifier has to look
             // it up in the skin atlas to notice.
             d["iconSprite"]["sprite"] = "icon_nothing";
             t.Write("PlayerItemData/1.json", d);
         },
         "UI/Skin: no sprite \"icon_nothing\""},
        {"short endless atlas",
         [&](VerifierTest& t) {
             json a = t.Read(field);
             dropSprites(a, [](const json& e) {
                 // Eight characters is the length of "Objects_", so "Objects_40" gives 40 and is
                 // dropped. Numbers 0 to 39 stay, which makes the 40 pictures in the report. A
                 // name without a number there would make stoi throw.
                 return std::stoi(e["name"].get<std::string>().substr(8)) >= 40;
             });
             t.Write(field, a);
         },
         "40 pictures numbered Objects_0 on, needs 60"},
        {"endless pictures out of width order",
         [&](VerifierTest& t) {
             // Width 1 puts picture 50 below picture 49, while the count and numbering stay right.
             json a = t.Read(field);
             for (auto& e : a["sprites"])
                 if (e["name"] == "Objects_50") e["w"] = 1;
             t.Write(field, a);
         },
         "Objects_50 is narrower than the picture before it"},
        {"a gap in the endless numbering",
         [&](VerifierTest& t) {
             json a = t.Read(field);
             // The count stops at the first gap: 0 to 4 are there, so five are reported even
             // though later numbers still exist.
             dropSprites(a, [](const json& e) { return e["name"] == "Objects_5"; });
             t.Write(field, a);
         },
         "5 pictures numbered Objects_0 on"},
        {"too few bot names",
         [](VerifierTest& t) {
             // Ann appears twice and one entry is empty, so Ann, Bob and Cy remain as the three
             // names counted.
             FileUtil::WriteAtomically(t.dir_.path() / "MiniGame/Endless/BotName",
                                       std::string("Ann,Bob,Ann,,Cy"));
         },
         "3 distinct names, needs 12"},
        {"leaderboard sprite missing",
         [&](VerifierTest& t) {
             json a = t.Read("MiniGame/Endless/Asset.json");
             dropSprites(a, [](const json& e) { return e["name"] == "Reward_2_Opened"; });
             t.Write("MiniGame/Endless/Asset.json", a);
         },
         "MiniGame/Endless/Asset: no sprite \"Reward_2_Opened\""},
        {"themed picture missing in one theme",
         [&](VerifierTest& t) {
             // One theme alone loses the picture, so the report has to say which theme it is.
             const std::string file = "ThemedSpriteAtlases/halloween/UI.json";
             json a = t.Read(file);
             dropSprites(a, [](const json& e) { return e["name"] == "icon_home"; });
             t.Write(file, a);
         },
         "theme halloween: no picture \"icon_home\""},
        {"theme record missing",
         [](VerifierTest& t) { fs::remove(t.dir_.path() / "Themes/christmas.json"); },
         "Themes/christmas.json: missing"},
        {"loading picture missing",
         [](VerifierTest& t) { fs::remove(t.dir_.path() / "LoadingScreen/default/loading_2.png"); },
         "LoadingScreen/default/loading_2.png: missing or not a PNG"},
        {"music too short",
         [](VerifierTest& t) {
             // 66150 silent samples at 22050 per second last 3.0 s. The file is a valid WAV, which
             // leaves its length as the thing to report.
             WavWriter::Save(std::vector<int16_t>(22050 * 3), 22050,
                             t.dir_.path() / "Sounds/Bgm/THEME_MUSIC_1.wav");
         },
         "Sounds/Bgm/THEME_MUSIC_1: 3.0 s long, needs 30 s"},
        {"effect missing",
         [](VerifierTest& t) { fs::remove(t.dir_.path() / "Sounds/Sfx/OBJ_FIND_1 fix.wav"); },
         "Sounds/Sfx/OBJ_FIND_1 fix: no .ogg and no readable 16-bit .wav"},
        {"a tutorial showing another one's text",
         [](VerifierTest& t) {
             json drag = t.Read("Tutorials/drag.json");
             // The drag tutorial stays valid JSON with a text that exists, so the fault shows only
             // when tutorials are compared with one another.
             drag["textDialog"] = t.Read("Tutorials/zoom.json")["textDialog"];
             t.Write("Tutorials/drag.json", drag);
         },
         "Tutorials/drag.json: shows the text of the tutorial \"zoom\""},
        {"house-ad index missing",
         [](VerifierTest& t) { fs::remove(t.dir_.path() / "Ads/House/house_ads.json"); },
         "Ads/House/house_ads.json: missing or not JSON"},
        {"a story's house ad missing",
         [](VerifierTest& t) { fs::remove(t.dir_.path() / "Ads/House/story_4_tall.png"); },
         "Ads/House/story_4_tall.png: missing or not a PNG"},
        {"a house ad of another size than listed",
         [](VerifierTest& t) {
             json index = t.Read("Ads/House/house_ads.json");
             // The picture file is not touched; the listed width no longer agrees with it. The
             // expected text ends at the x, so it does not depend on the height.
             index["fullscreen"][0]["width"] = 7;
             t.Write("Ads/House/house_ads.json", index);
         },
         "the index says 7x"},
        {"the endless mode without its tablet size",
         [](VerifierTest& t) {
             json index = t.Read("Ads/House/house_ads.json");
             auto& list = index["fullscreen"];
             list.erase(std::remove_if(list.begin(), list.end(),
                                       [](const json& e) { return e["file"] == "Ads/House/endless_tablet.png"; }),
                        list.end());
             // The full-screen list has lost the tablet picture and the banner list is emptied as
             // well. Two sizes then remain for the endless mode.
             index["banner"] = json::array();
             t.Write("Ads/House/house_ads.json", index);
         },
         "endless has 2 picture sizes, needs 3"},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Starts again from the intact bake for each case, as in the picture table above, so that
        // the reports of one case can't satisfy the next.
        fs::remove_all(dir_.path());
        fs::copy(baked_->path(), dir_.path(), fs::copy_options::recursive);
        tc.breakIt(*this);
        std::string problems = Problems();
        EXPECT_NE(problems.find(tc.expected), std::string::npos) << problems;
    }
}

}  // namespace
}  // namespace bake
