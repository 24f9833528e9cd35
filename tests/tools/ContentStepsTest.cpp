/*
 * Bakes the content steps (items, endless, skin and sounds) and checks their files, their log
 * lines and the rules inside their JSON. Small gives the configuration, Bake runs it, and
 * ContentFiles reduces the result to hashes with the story output left out. Read and SpriteNames
 * open single files for the rule checks. The last test damages a good content recipe in one way at
 * a time and expects an error that names both the file and the entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/support/TempDir.h"
#include "tests/tools/BakeRuns.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/Baker.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/SkinPainter.h"

namespace bake {
namespace {
namespace fs = std::filesystem;
using engine::testing::TempDir;
using nlohmann::json;

// The files of the content steps (everything outside the story folders) and their hashes.
std::map<std::string, std::string> ContentFiles(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        std::string rel = fs::relative(e.path(), dir).generic_string();
        // Calling rfind with position 0 matches only at the start, so this is a prefix test:
        // StageThumbnailAtlas.json is dropped along with the StageData and StageImages folders.
        if (!e.is_regular_file() || rel.rfind("Stage", 0) == 0 || rel.rfind("Story", 0) == 0 ||
            rel == "database.db" || rel == "bake-manifest.json")
            continue;
        out[rel] = FileUtil::Hash(FileUtil::ReadBytes(e.path()));
    }
    return out;
}

// Takes the QuickBake defaults: one story, one stage and seed 5. The reseeding test relies on that
// by changing the seed to 6.
BakeConfig Small(const fs::path& out, int threads) { return testing::QuickConfig(out, threads); }
using testing::Bake;

json Read(const fs::path& file) {
    return json::parse(FileUtil::ReadText(file));
}

// Keeps the order of the index, so comparing two results checks the order of the sprites as well
// as their names.
std::vector<std::string> SpriteNames(const fs::path& index) {
    std::vector<std::string> names;
    json doc = Read(index);
    for (auto& s : doc["sprites"]) names.push_back(s["name"]);
    return names;
}

TEST(ContentStepsTest, BakesTheSameBytesWhateverTheThreadCountAndFollowsTheRules) {
    TempDir a, b;
    Bake(Small(a.path(), 1));
    Bake(Small(b.path(), 4));
    auto first = ContentFiles(a.path());
    EXPECT_EQ(first, ContentFiles(b.path()));
    for (const char* f :
         {"PlayerItemData/1.json", "PlayerItemData/3.json", "MiniGame/Endless/BotName",
          "UI/Skin.json", "MiniGame/Endless/Asset.json", "MiniGame/Endless/Standard/Objects.json",
          "Themes/halloween.json", "ThemedSpriteAtlases/christmas/UI.json",
          "LoadingScreen/christmas/splash.png", "Sounds/Bgm/CHRISTMAS_theme_sound_1.wav",
          "Sounds/Sfx/OBJ_FIND_1 fix.wav"})
        EXPECT_TRUE(first.count(f)) << f;

    const fs::path dir = a.path();
    EXPECT_EQ(Read(dir / "PlayerItemData/2.json")["item_name"], "Scanner");
    // Field pictures by non-decreasing width, numbered from 0.
    json field = Read(dir / "MiniGame/Endless/Standard/Objects.json");
    // Keyed by number rather than by name, so that 10 sorts after 9. The first eight characters of
    // a sprite name are cut off and the rest must parse as a number.
    std::map<int, int> widths;
    for (auto& s : field["sprites"])
        widths[std::stoi(s["name"].get<std::string>().substr(8))] = s["w"];
    ASSERT_GE(widths.size(), 60u);
    // Numbers that share a key collapse into one entry, so a highest key of size - 1 shows there
    // are no gaps: 72 distinct numbers from 0 up must end at 71.
    EXPECT_EQ(widths.rbegin()->first, static_cast<int>(widths.size()) - 1);
    // Starting at the second entry needs a map that isn't empty, which the ASSERT on 60 entries
    // ensures. Equal widths are allowed.
    for (auto it = std::next(widths.begin()); it != widths.end(); ++it)
        EXPECT_GE(it->second, std::prev(it)->second);
    // Every theme holds the same picture names as the plain skin.
    auto skin = SpriteNames(dir / "UI/Skin.json");
    EXPECT_EQ(skin.size(), SkinPainter::SpriteNames().size());
    for (const char* theme : {"default", "christmas", "halloween"})
        EXPECT_EQ(SpriteNames(dir / "ThemedSpriteAtlases" / theme / "UI.json"), skin) << theme;
}

TEST(ContentStepsTest, SkipsUnchangedStepsAndRedoesSeededOnesOnANewSeed) {
    TempDir dir;
    auto config = Small(dir.path(), 2);
    Bake(config);
    // Nothing changed between the two runs, so each of the four steps must report itself as
    // skipped.
    std::string again = Bake(config);
    for (const char* step : {"items", "endless", "skin", "sounds"})
        EXPECT_NE(again.find(std::string("bake: ") + step + " unchanged, skipped"),
                  std::string::npos)
            << again;
    // Taken before the reseeded bake overwrites the folder, so that the music can be compared
    // afterwards.
    auto before = ContentFiles(dir.path());

    config.seed = 6;
    std::string reseeded = Bake(config);
    // Items don't depend on the seed, whereas the endless pictures and the sounds do. A changed
    // seed must therefore redo only the steps that use it.
    EXPECT_NE(reseeded.find("items unchanged, skipped"), std::string::npos) << reseeded;
    EXPECT_NE(reseeded.find("bake: endless 72 pictures"), std::string::npos) << reseeded;
    EXPECT_NE(reseeded.find("bake: sounds 2 music"), std::string::npos) << reseeded;
    EXPECT_NE(ContentFiles(dir.path())["Sounds/Bgm/THEME_MUSIC_1.wav"],
              before["Sounds/Bgm/THEME_MUSIC_1.wav"]);

    // The configuration is the same as in the last bake, so only the missing output can make the
    // skin step run again.
    fs::remove(dir.path() / "Themes/default.json");
    EXPECT_NE(Bake(config).find("bake: skin 29 sprites"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.path() / "Themes/default.json"));
}

TEST(ContentStepsTest, ABrokenContentRecipeFailsNamingTheFileAndTheEntry) {
    TempDir assets, out;
    // The story recipe is copied intact, so the content recipe is the only broken input.
    // QM_SOURCE_DIR must expand to a string literal, because it is joined to the path at compile
    // time.
    fs::copy_file(QM_SOURCE_DIR "/assets/stories.json", assets.path() / "stories.json");
    json good = Read(QM_SOURCE_DIR "/assets/content.json");
    struct Case {
        const char* name;
        // Edits the parsed recipe in place. Each case gets a fresh copy of the good one, so damage
        // from one case can't hide or cause the error of the next.
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"an item missing", [](json& d) { d["items"].erase(2); }, "needs the items 1, 2 and 3"},
        {"an item name unsafe for event names",
         [](json& d) { d["items"][0]["item_name"] = "Hint!"; }, "item 1: item_name"},
        {"too few bot names",
         [](json& d) {
             d["endless"]["bot_names"] = {"A", "B"};
         },
         "at least 12 bot names"},
        {"a bot name with a comma", [](json& d) { d["endless"]["bot_names"][3] = "Ann,Bo"; },
         "bot name \"Ann,Bo\""},
        {"too few endless pictures", [](json& d) { d["endless"]["pictures"] = 20; },
         "endless pictures must be 60..500"},
        {"a bad colour", [](json& d) { d["themes"][1]["panel"] = "#zz0000"; }, "zz0000"},
        {"a field missing", [](json& d) { d["themes"][2].erase("ink"); }, "content.json"},
        {"default theme not first", [](json& d) { std::swap(d["themes"][0], d["themes"][1]); },
         "must be \"default\""},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        json doc = good;
        tc.breakIt(doc);
        FileUtil::WriteAtomically(assets.path() / "content.json", doc.dump());
        BakeConfig config = Small(out.path(), 1);
        config.assets = assets.path();
        try {
            Bake(config);
            ADD_FAILURE() << "no error";
        } catch (const BakeError& e) {
            // The message must hold both the detail and the file name, because an entry alone
            // wouldn't tell someone editing the recipes where to look.
            EXPECT_NE(std::string(e.what()).find(tc.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("content.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace bake
