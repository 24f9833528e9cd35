/*
 * Checks a baked content folder and collects the faults it finds as lines of text instead of
 * stopping at the first. Run clears earlier results, then reads the database, which fills the
 * story and stage lists that the stage, thumbnail and house-ad checks work from. LoadAtlas is the
 * shared way to sprite data: it parses an index once, reports its faults then, and hands the
 * cached result to later callers. The checks of items, endless mode, themes and sounds do not use
 * the database, so they still give results when it is missing.
 */
#include "tools/bake/Verifier.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/bake/AtlasWriter.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/HouseAdsStep.h"
#include "tools/bake/LocalizeStep.h"
#include "tools/bake/Database.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/ContentRecipes.h"
#include "tools/bake/ContentSteps.h"
#include "tools/bake/LeaderboardPainter.h"
#include "tools/bake/PngWriter.h"
#include "tools/bake/SkinPainter.h"
#include "tools/bake/SoundSynth.h"
#include "tools/bake/TutorialsStep.h"
#include "tools/bake/WavWriter.h"

namespace bake {
namespace fs = std::filesystem;
namespace {

// Builds a string such as "id INTEGER PK, picture_name TEXT" from table_info, whose column 1 is
// the name, 2 the declared type and 5 the place in the primary key, zero for a column outside it.
// A table that does not exist gives no rows and so an empty string, which fails the comparison in
// CheckDatabase.
std::string Columns(Database& db, const std::string& table) {
    auto st = db.Prepare("PRAGMA table_info(" + table + ")");
    std::string out;
    while (db.Step(st.get())) {
        auto text = [&](int col) {
            auto* t = sqlite3_column_text(st.get(), col);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        out += fmt::format("{}{} {}{}", out.empty() ? "" : ", ", text(1), text(2),
                           sqlite3_column_int(st.get(), 5) ? " PK" : "");
    }
    return out;
}

// SQLite returns a null pointer for SQL NULL; it becomes an empty string here, so the empty()
// tests of the callers cover NULL and "" alike.
std::string ColumnText(sqlite3_stmt* st, int col) {
    auto* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

}  // namespace

std::vector<std::string> Verifier::Run() {
    // The atlas cache is dropped along with the results, so a second Run reads the folder afresh.
    // CheckDatabase also relies on problems_ starting empty.
    problems_.clear();
    stages_.clear();
    stories_.clear();
    atlases_.clear();
    hiddenObjects_ = pages_ = 0;
    if (!fs::is_directory(dir_)) {
        Problem(dir_.string() + ": no such folder");
        return problems_;
    }
    try {
        CheckDatabase();
    } catch (const BakeError& e) {
        // A database failure becomes one more line; stories_ and stages_ keep what was read before
        // it, and the checks below go on with that.
        Problem(e.what());
    }
    std::set<std::string> names;
    for (auto& s : stages_) {
        // The picture name serves as sprite name, thumbnail suffix and data file name, so two
        // stages with the same name would share one data file.
        if (!names.insert(s.picture).second) Problem(fmt::format("stage {}: picture_name \"{}\" used twice", s.id, s.picture));
        CheckStage(s);
    }
    for (auto& [id, name] : stories_) {
        (void)name;
        // Asking inside the loop costs a single parse because of the cache. If the index itself is
        // bad, ok is false and the stories are not reported one by one.
        const Atlas& thumbs = LoadAtlas("StoryThumbnailAtlas");
        if (thumbs.ok && !thumbs.sprites.count(fmt::format("THUMBNAIL_STORY_{}", id)))
            Problem(fmt::format("story {}: no THUMBNAIL_STORY_{} in StoryThumbnailAtlas", id, id));
    }
    for (auto check : {&Verifier::CheckItems, &Verifier::CheckEndless, &Verifier::CheckThemes,
                       &Verifier::CheckSounds}) {
        // Each check has its own try, so an exception ends that check alone and the lines it has
        // already added stay.
        try {
            (this->*check)();
        } catch (const std::exception& e) {
            Problem(e.what());
        }
    }
    for (auto& p : LocalizeStep::Verify(dir_)) Problem(std::move(p));
    for (auto& p : TutorialsStep::Verify(dir_)) Problem(std::move(p));
    std::vector<int> storyIds;
    for (auto& [id, name] : stories_) storyIds.push_back(id);
    for (auto& p : HouseAdsStep::Verify(dir_, storyIds)) Problem(std::move(p));
    return problems_;
}

std::string Verifier::Summary() const {
    // The text says "no problems" whatever problems_ holds, so it fits only after Run has returned
    // an empty list, as main arranges.
    return fmt::format("verify: {} stories, {} stages, {} hidden objects, {} atlases with {} pages: no problems",
                       stories_.size(), stages_.size(), hiddenObjects_, atlases_.size(), pages_);
}

void Verifier::CheckDatabase() {
    fs::path file = dir_ / "database.db";
    if (!fs::exists(file)) {
        Problem("database.db: missing");
        return;
    }
    Database db(file, true);
    // The comparison is on exact text, so a renamed, reordered, retyped or additional column is
    // reported as well as a missing one.
    std::string story = Columns(db, "StoryData"), stage = Columns(db, "StageData");
    if (story != "id INTEGER, name TEXT, description TEXT")
        Problem("database.db: StoryData columns are \"" + story + "\"");
    if (stage != "id INTEGER PK, picture_name TEXT, story_id INTEGER, order_in_story INTEGER")
        Problem("database.db: StageData columns are \"" + stage + "\"");
    // The queries below name these columns and would fail on another layout. problems_ can stand
    // for the two column tests because nothing else has reported since Run cleared it.
    if (!problems_.empty()) return;

    auto st = db.Prepare("SELECT id, name, description FROM StoryData ORDER BY id");
    while (db.Step(st.get())) {
        int id = sqlite3_column_int(st.get(), 0);
        std::string name = ColumnText(st.get(), 1), description = ColumnText(st.get(), 2);
        if (name.empty() || description.empty()) Problem(fmt::format("StoryData {}: empty name or description key", id));
        if (!stories_.emplace(id, name).second) Problem(fmt::format("StoryData {}: id used twice", id));
    }
    // Ids 1 to 7 must be present; a story with a higher id is accepted and checked like the
    // others.
    for (int id = 1; id <= kStories; ++id)
        if (!stories_.count(id)) Problem(fmt::format("StoryData: story {} missing", id));

    // The sort matters: the orders of each story arrive ascending, which the position test further
    // down depends on.
    auto rows = db.Prepare("SELECT id, picture_name, story_id, order_in_story FROM StageData ORDER BY story_id, order_in_story");
    std::map<int, std::vector<int>> orders;
    while (db.Step(rows.get())) {
        Stage s{sqlite3_column_int(rows.get(), 0), ColumnText(rows.get(), 1), sqlite3_column_int(rows.get(), 2),
                sqlite3_column_int(rows.get(), 3)};
        if (s.picture.empty()) Problem(fmt::format("StageData {}: empty picture_name", s.id));
        // The name becomes part of file paths below: letters, digits, '_' and '-' only.
        if (s.picture.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
            std::string::npos) {
            Problem(fmt::format("StageData {}: picture_name \"{}\" is not a plain name", s.id, s.picture));
            // The row is left out of orders too, so its story may also be reported for a gap or
            // for too few stages.
            continue;
        }
        if (!stories_.count(s.story)) Problem(fmt::format("StageData {}: story {} does not exist", s.id, s.story));
        orders[s.story].push_back(s.order);
        // An empty name passes the character test, having no character to object to. Its order
        // still counts, but no stage is kept, since nothing could be looked up by that name.
        if (!s.picture.empty()) stages_.push_back(s);
    }
    for (auto& [id, name] : stories_) {
        (void)name;
        // Indexing creates an empty list for a story without stages, which is then reported as
        // having 0 of the 5 needed.
        auto& list = orders[id];
        if (static_cast<int>(list.size()) < kMinStagesPerStory)
            Problem(fmt::format("StageData: story {} has {} stages, needs {}", id, list.size(), kMinStagesPerStory));
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] != static_cast<int>(i) + 1) {
                // Orders 1, 2, 4 give "found 4 at position 3", and a duplicate shows the same way:
                // 1, 2, 2 gives 2 at position 3. One mismatch shifts what follows, so the loop
                // stops at the first.
                Problem(fmt::format("StageData: story {} orders are not 1, 2, 3... (found {} at position {})", id, list[i], i + 1));
                break;
            }
    }
}

// Takes a path relative to the folder, without extension, and parses it on the first request. A
// failed atlas stays cached with ok false, so its fault is reported once however many stages ask
// for it. The returned references survive later loads because std::map does not move its elements;
// CheckStage holds two at once.
const Verifier::Atlas& Verifier::LoadAtlas(const std::string& stem) {
    if (auto it = atlases_.find(stem); it != atlases_.end()) return it->second;
    Atlas& atlas = atlases_[stem];
    fs::path index = dir_ / (stem + ".json");
    if (!fs::exists(index)) {
        Problem(stem + ".json: missing");
        return atlas;
    }
    // With exceptions turned off, broken text gives a discarded value, which is not an object and
    // so ends in the report below.
    auto doc = nlohmann::json::parse(FileUtil::ReadText(index), nullptr, false);
    if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array() || !doc.contains("sprites") ||
        !doc["sprites"].is_array()) {
        Problem(stem + ".json: not an atlas index");
        return atlas;
    }
    std::vector<ImageSize> sizes;
    for (auto& p : doc["pages"]) {
        std::string name = p.is_string() ? p.get<std::string>() : "";
        // A page has to lie beside its index: a name with '/' or ".." is refused before the disk
        // is read and reported like a missing page.
        auto size = name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos
                        ? std::nullopt
                        : AtlasWriter::ReadPageSize(index.parent_path() / name);
        if (!size) {
            Problem(stem + ".json: page \"" + name + "\" missing or not a PNG or QOI image");
            // The placeholder keeps sizes in step with the page numbers; without it, sprites on
            // later pages would be measured against the wrong page.
            sizes.push_back({});
            continue;
        }
        if (size->width > AtlasWriter::kMaxPage || size->height > AtlasWriter::kMaxPage)
            Problem(fmt::format("{}: page {} is {}x{}, over {}", stem, name, size->width, size->height, AtlasWriter::kMaxPage));
        sizes.push_back(*size);
        ++pages_;
    }
    for (auto& s : doc["sprites"]) {
        if (!s.is_object() || !s.value("name", nlohmann::json()).is_string()) {
            Problem(stem + ".json: a sprite without a name");
            continue;
        }
        std::string name = s["name"].get<std::string>();
        SpriteRect r;
        try {
            // at() throws for a missing key and get for a value such as text, so one catch covers
            // both for all five numbers.
            r = {s.at("page").get<int>(), s.at("x").get<int>(), s.at("y").get<int>(), s.at("w").get<int>(), s.at("h").get<int>()};
        } catch (const nlohmann::json::exception&) {
            Problem(stem + ".json: sprite \"" + name + "\" has a bad rectangle");
            continue;
        }
        // The page number is tested first because the size lookups index with it. A sprite may
        // touch the edge: on a page 1024 wide, x 1000 with w 24 passes and w 25 is reported. It is
        // stored either way, so lookups by name do not also call it missing.
        if (r.page < 0 || r.page >= static_cast<int>(sizes.size()) || r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 ||
            r.x + r.w > sizes[static_cast<size_t>(r.page)].width || r.y + r.h > sizes[static_cast<size_t>(r.page)].height)
            Problem(stem + ".json: sprite \"" + name + "\" lies outside its page");
        if (!atlas.sprites.emplace(name, r).second) Problem(stem + ".json: sprite \"" + name + "\" listed twice");
    }
    // ok means that the index could be read, not that its pages and sprites were without problems.
    atlas.ok = true;
    return atlas;
}

// Follows a stage row to its thumbnail, its picture in the story's atlas and its data file, then
// measures the hidden objects against the picture. A missing picture or data file ends the check,
// since the rest builds on it; a missing thumbnail does not.
void Verifier::CheckStage(const Stage& stage) {
    std::string where = fmt::format("stage {} ({})", stage.id, stage.picture);
    const Atlas& atlas = LoadAtlas(fmt::format("StageImages/AtlasStory_{}", stage.story));
    const Atlas& thumbs = LoadAtlas("StageThumbnailAtlas");
    if (thumbs.ok && !thumbs.sprites.count("THUMBNAIL_" + stage.picture))
        Problem(where + ": no THUMBNAIL_" + stage.picture + " in StageThumbnailAtlas");
    if (!atlas.ok) return;
    auto pic = atlas.sprites.find(stage.picture);
    if (pic == atlas.sprites.end()) {
        Problem(where + ": picture missing from StageImages/AtlasStory_" + std::to_string(stage.story));
        return;
    }
    std::string dataName = "StageData/" + stage.picture + "_Data.json";
    fs::path dataFile = dir_ / dataName;
    if (!fs::exists(dataFile)) {
        Problem(where + ": " + dataName + " missing");
        return;
    }
    auto doc = nlohmann::json::parse(FileUtil::ReadText(dataFile), nullptr, false);
    if (!doc.is_object()) {
        Problem(dataName + ": not a JSON object");
        return;
    }
    // The callers test the type of value(key, null), so an absent key fails the test without an
    // exception. A failure is only reported here and does not end the check.
    auto need = [&](const char* key, bool ok) {
        if (!doc.contains(key) || !ok) Problem(dataName + ": key \"" + key + "\" missing or of the wrong type");
    };
    need("story_id", doc.value("story_id", nlohmann::json()).is_number_integer());
    need("order_in_story", doc.value("order_in_story", nlohmann::json()).is_number_integer());
    need("picture_name", doc.value("picture_name", nlohmann::json()).is_string());
    need("max_zoom", doc.value("max_zoom", nlohmann::json()).is_number());
    need("hiddenObjects", doc.value("hiddenObjects", nlohmann::json()).is_array());
    if (doc.value("story_id", 0) != stage.story || doc.value("order_in_story", 0) != stage.order ||
        doc.value("picture_name", std::string()) != stage.picture)
        Problem(dataName + ": story_id, order_in_story or picture_name differ from StageData");
    if (!doc.value("hiddenObjects", nlohmann::json()).is_array()) return;
    if (doc["hiddenObjects"].empty()) Problem(dataName + ": no hidden objects");

    // Turns pixels into the units of x and y: 100 pixels to a unit, halved because positions count
    // from the centre. A picture 2000 pixels wide reaches from -10 to 10.
    double halfW = pic->second.w / 200.0, halfH = pic->second.h / 200.0;
    std::set<std::string> names;
    for (auto& o : doc["hiddenObjects"]) {
        if (!o.is_object() || !o.value("sprite_name", nlohmann::json()).is_string() ||
            !o.value("x", nlohmann::json()).is_number() || !o.value("y", nlohmann::json()).is_number()) {
            Problem(dataName + ": a hidden object without sprite_name, x or y");
            continue;
        }
        ++hiddenObjects_;
        std::string name = o["sprite_name"].get<std::string>();
        if (!names.insert(name).second) Problem(dataName + ": sprite_name \"" + name + "\" used twice");
        auto sprite = atlas.sprites.find(name);
        if (sprite == atlas.sprites.end()) {
            Problem(dataName + ": \"" + name + "\" is not in StageImages/AtlasStory_" + std::to_string(stage.story));
            continue;
        }
        // An absent scale counts as 1, while one that is not a number becomes -1 and is caught by
        // the test below.
        auto number = [&](const char* key) {
            auto v = o.value(key, nlohmann::json(1.0));
            return v.is_number() ? v.get<double>() : -1.0;
        };
        double sx = number("scale_x"), sy = number("scale_y");
        if (!(sx > 0) || !(sy > 0)) {
            Problem(dataName + ": \"" + name + "\" has a bad scale");
            continue;
        }
        double x = o["x"].get<double>(), y = o["y"].get<double>();
        // A sprite 100 pixels wide at scale 1.5 has a half width of 0.75. In a picture with halfW
        // 10 it fits at x 9.25, reaching 10.0, but at 9.26 it reaches 10.01 and passes the limit
        // of 10.005.
        double hw = sprite->second.w * sx / 200.0, hh = sprite->second.h * sy / 200.0;
        constexpr double kSlack = 0.005;  // rounding of the stored numbers
        if (std::abs(x) + hw > halfW + kSlack || std::abs(y) + hh > halfH + kSlack)
            Problem(fmt::format("{}: \"{}\" at ({}, {}) lies outside the picture", dataName, name, x, y));
    }
}

void Verifier::NeedSprites(const std::string& stem, const std::vector<std::string>& names) {
    const Atlas& atlas = LoadAtlas(stem);
    // LoadAtlas has already reported an unreadable index, so the names are not listed as missing
    // on top of that.
    if (!atlas.ok) return;
    for (auto& n : names)
        if (!atlas.sprites.count(n)) Problem(stem + ": no sprite \"" + n + "\"");
}

void Verifier::CheckItems() {
    const char* expected[] = {"Hint", "Scanner", "Radar"};
    for (int id = 1; id <= 3; ++id) {
        std::string file = fmt::format("PlayerItemData/{}.json", id);
        if (!fs::exists(dir_ / file)) {
            Problem(file + ": missing");
            continue;
        }
        auto doc = nlohmann::json::parse(FileUtil::ReadText(dir_ / file), nullptr, false);
        if (!doc.is_object()) {
            Problem(file + ": not a JSON object");
            continue;
        }
        // A missing key yields null, which equals neither a number nor a text, so this test and
        // the next report absent values as well as wrong ones.
        if (doc.value("id", nlohmann::json()) != id)
            Problem(file + ": id is not " + std::to_string(id));
        if (doc.value("item_name", nlohmann::json()) != expected[id - 1])
            Problem(file + ": item_name is not \"" + expected[id - 1] + "\"");
        auto description = doc.value("shop_description", nlohmann::json());
        if (!description.is_string() || description.get<std::string>().empty())
            Problem(file + ": no shop_description");
        auto icon = doc.value("iconSprite", nlohmann::json());
        if (!icon.is_object() || !icon.value("atlas", nlohmann::json()).is_string() ||
            !icon.value("sprite", nlohmann::json()).is_string()) {
            Problem(file + ": iconSprite needs \"atlas\" and \"sprite\"");
            continue;
        }
        std::string atlas = icon["atlas"].get<std::string>();
        // The empty test has to come first, because front() needs at least one character.
        if (atlas.empty() || atlas.front() == '/' || atlas.find("..") != std::string::npos) {
            Problem(file + ": iconSprite atlas \"" + atlas + "\" is not a plain resource path");
            continue;
        }
        NeedSprites(atlas, {icon["sprite"].get<std::string>()});
    }
}

void Verifier::CheckEndless() {
    const std::string folder = "MiniGame/Endless/Standard";
    std::vector<std::string> groups;
    std::error_code ec;
    // With an error code, a missing folder gives an empty range instead of an exception, and the
    // empty group list is then reported.
    for (auto& e : fs::directory_iterator(dir_ / folder, ec))
        if (e.path().extension() == ".json") groups.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(groups.begin(), groups.end());
    if (groups.empty()) Problem(folder + ": no endless picture atlas");
    for (auto& group : groups) {
        std::string stem = folder + "/" + group;
        const Atlas& atlas = LoadAtlas(stem);
        if (!atlas.ok) continue;
        int count = 0, lastWidth = 0;
        // Counts pictures from _0 up to the first gap, and widths may stay equal or grow along the
        // way. With _0, _1 and _3 the count is 2, and the size test after the loop reports the
        // remaining 1 sprite as not numbered.
        for (;; ++count) {
            auto it = atlas.sprites.find(fmt::format("{}_{}", group, count));
            if (it == atlas.sprites.end()) break;
            if (it->second.w < lastWidth)
                Problem(fmt::format("{}: {}_{} is narrower than the picture before it", stem, group,
                                    count));
            lastWidth = it->second.w;
        }
        if (count < ContentRecipes::kMinEndlessPictures)
            Problem(fmt::format("{}: {} pictures numbered {}_0 on, needs {}", stem, count, group,
                                ContentRecipes::kMinEndlessPictures));
        if (static_cast<int>(atlas.sprites.size()) != count)
            Problem(fmt::format("{}: {} sprites that are not numbered {}_0, {}_1...", stem,
                                static_cast<int>(atlas.sprites.size()) - count, group, group));
    }

    const std::string botFile = "MiniGame/Endless/BotName";
    if (!fs::exists(dir_ / botFile)) {
        Problem(botFile + ": missing");
    } else {
        std::string text = FileUtil::ReadText(dir_ / botFile);
        std::set<std::string> names;
        size_t start = 0;
        // Splits on commas. When none is left, comma becomes the text size, so the last name is
        // taken and the next start lies past the end. Because start may equal the size, "a,b,"
        // also yields a final empty name, and so does an empty file.
        for (size_t comma; start <= text.size(); start = comma + 1) {
            comma = std::min(text.find(',', start), text.size());
            std::string name = text.substr(start, comma - start);
            if (name.empty())
                Problem(botFile + ": an empty name");
            else
                names.insert(name);
        }
        if (static_cast<int>(names.size()) < ContentRecipes::kMinBotNames)
            Problem(fmt::format("{}: {} distinct names, needs {}", botFile, names.size(),
                                ContentRecipes::kMinBotNames));
    }
    NeedSprites("MiniGame/Endless/Asset",
                LeaderboardPainter::SpriteNames(ContentRecipes::kAvatars));
}

void Verifier::CheckThemes() {
    NeedSprites(ContentSteps::kSkinAtlas, SkinPainter::SpriteNames());
    std::set<std::string> defaultNames;
    // The default theme has to come first: its picture names are what the later themes are
    // compared with. If its file is rejected, defaultNames stays empty and the others are not
    // compared.
    for (const char* theme : {"default", "christmas", "halloween"}) {
        std::string file = std::string("Themes/") + theme + ".json";
        auto doc = fs::exists(dir_ / file)
                       ? nlohmann::json::parse(FileUtil::ReadText(dir_ / file), nullptr, false)
                       : nlohmann::json();
        // The order of the tests matters: spriteAtlasPaths is indexed only once it is known to be
        // an array. A missing file arrives as null and fails the first test.
        if (!doc.is_object() || doc.value("name", nlohmann::json()) != theme ||
            !doc.value("spriteAtlasPaths", nlohmann::json()).is_array() ||
            doc["spriteAtlasPaths"].empty()) {
            Problem(file + ": missing, or without its name and spriteAtlasPaths");
        } else {
            std::set<std::string> names;
            for (auto& a : doc["spriteAtlasPaths"]) {
                std::string atlasName = a.is_string() ? a.get<std::string>() : "";
                if (atlasName.empty() || atlasName.find("..") != std::string::npos ||
                    atlasName.front() == '/') {
                    Problem(file + ": atlas name \"" + atlasName + "\" is not a plain name");
                    continue;
                }
                const Atlas& atlas =
                    LoadAtlas(std::string("ThemedSpriteAtlases/") + theme + "/" + atlasName);
                // Names are pooled over the theme's atlases, so a theme may divide its pictures
                // among them differently from the default.
                for (auto& [n, r] : atlas.sprites) names.insert(n);
            }
            if (std::string(theme) == "default") defaultNames = names;
            for (auto& n : defaultNames)
                if (!names.count(n))
                    Problem(fmt::format("theme {}: no picture \"{}\" (the default theme has it)",
                                        theme, n));
        }
        // The loading screens are checked even when the theme's JSON was rejected.
        std::vector<std::string> pictures = {"splash"};
        for (int i = 1; i <= ContentSteps::kLoadingPictures; ++i)
            pictures.push_back(fmt::format("loading_{}", i));
        for (auto& p : pictures) {
            std::string png = fmt::format("LoadingScreen/{}/{}.png", theme, p);
            if (!PngWriter::ReadSize(dir_ / png)) Problem(png + ": missing or not a PNG");
        }
    }
}

void Verifier::CheckSounds() {
    auto check = [&](const std::string& path, double minSeconds) {
        // An .ogg is accepted by its presence alone; length and samples are checked only for a
        // .wav.
        if (fs::exists(dir_ / (path + ".ogg"))) return;
        auto info = WavWriter::ReadInfo(dir_ / (path + ".wav"));
        if (!info)
            Problem(path + ": no .ogg and no readable 16-bit .wav");
        else if (info->Seconds() < minSeconds)
            Problem(fmt::format("{}: {:.1f} s long, needs {:.0f} s", path, info->Seconds(),
                                minSeconds));
        else if (info->frames == 0)
            Problem(path + ": silent, no samples");
    };
    for (const char* music : {"THEME_MUSIC_1", "CHRISTMAS_theme_sound_1"})
        check(std::string("Sounds/Bgm/") + music, 30.0);
    for (auto& effect : SoundSynth::EffectNames()) check("Sounds/Sfx/" + effect, 0.0);
}

}  // namespace bake
