/*
 * Reads the story recipes from a JSON file and checks them while building the Recipes value. Load
 * parses the text, walks the stories in file order and sends each object list, then the shared
 * decoys, through ReadObjects. The first broken entry ends the load with a BakeError, so the
 * caller gets a full set or nothing.
 */
#include "tools/bake/Recipes.h"

#include <nlohmann/json.hpp>

#include <set>

#include "tools/bake/BakeError.h"
#include "tools/bake/FileUtil.h"

namespace bake {
namespace {

// Keep in step with ScenePainter::Paint: its last branch takes every name it does not list, so a
// setting added only here would be painted as winter_village.
const std::set<std::string> kSettings = {"kitchen", "attic",       "garden",        "market",
                                         "beach",   "forest_camp", "winter_village"};

std::vector<ObjectEntry> ReadObjects(const nlohmann::json& list, const std::string& where) {
    std::vector<ObjectEntry> out;
    // Names must be unique within one list; the same name may appear in another story or in the
    // decoys.
    std::set<std::string> names;
    for (auto& o : list) {
        ObjectEntry e{o.at("code").get<std::string>(), o.at("name").get<std::string>()};
        // Only lowercase hex digits and dashes pass, so "1F34E" is refused and "1f34e" is
        // accepted.
        if (e.code.empty() || e.code.find_first_not_of("0123456789abcdef-") != std::string::npos)
            throw BakeError(where + ": bad art code \"" + e.code + "\"");
        if (e.name.empty() || !names.insert(e.name).second)
            throw BakeError(where + ": empty or repeated object name \"" + e.name + "\"");
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

Recipes Recipes::Load(const std::filesystem::path& file) {
    // With exceptions off, broken text gives a discarded value, which becomes an error naming the
    // file.
    auto doc = nlohmann::json::parse(FileUtil::ReadText(file), nullptr, false);
    if (doc.is_discarded()) throw BakeError(file.string() + ": not valid JSON");
    Recipes r;
    try {
        for (auto& s : doc.at("stories")) {
            StoryRecipe story;
            story.id = s.at("id").get<int>();
            std::string where = file.string() + ": story " + std::to_string(story.id);
            // The list size before the push is the previous id, so the first story must be 1 and
            // gaps, repeats and reordering all fail.
            if (story.id != static_cast<int>(r.stories.size()) + 1) throw BakeError(where + ": ids must run 1, 2, 3...");
            story.setting = s.at("setting").get<std::string>();
            if (!kSettings.count(story.setting)) throw BakeError(where + ": unknown setting \"" + story.setting + "\"");
            story.name = s.at("name").get<std::string>();
            story.description = s.at("description").get<std::string>();
            // The one optional field; the others go through at(), which throws when the key is
            // missing.
            story.title = s.value("title", "");
            auto& p = s.at("palette");
            story.palette = Palette{Color::Parse(p.at("top")), Color::Parse(p.at("bottom")),
                                    Color::Parse(p.at("floor")), Color::Parse(p.at("floor_dark")),
                                    Color::Parse(p.at("accent"))};
            story.objects = ReadObjects(s.at("objects"), where);
            if (static_cast<int>(story.objects.size()) < kMinObjectsPerStory)
                throw BakeError(where + ": needs at least " + std::to_string(kMinObjectsPerStory) + " objects");
            r.stories.push_back(std::move(story));
        }
        r.decoys = ReadObjects(doc.at("decoys"), file.string() + ": decoys");
    } catch (const nlohmann::json::exception& e) {
        // Missing keys and values of the wrong type end up here.
        throw BakeError(file.string() + ": " + e.what());
    }
    // An empty array runs through the loop without an error.
    if (r.stories.empty()) throw BakeError(file.string() + ": no stories");
    return r;
}

}  // namespace bake
