/*
 * Reads the JSON recipe file into plain structures and refuses it at the first broken entry. Load
 * works through items, endless mode, themes and music in turn, checking each value as it is read,
 * so later steps can use the result without checking again. Errors from the JSON library are
 * turned into BakeError with the file's path in front.
 */
#include "tools/bake/ContentRecipes.h"

#include <nlohmann/json.hpp>
#include <set>

#include "tools/bake/BakeError.h"
#include "tools/bake/FileUtil.h"

namespace bake {
namespace {

// Requires at least one character and allows ASCII letters, digits and those in extra. Names that
// pass end up in output paths, so a slash, dot or space must not get through.
bool PlainWord(const std::string& s, const char* extra = "") {
    std::string allowed =
        std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") + extra;
    return !s.empty() && s.find_first_not_of(allowed) == std::string::npos;
}

// Only lower-case hex digits and hyphens pass; "1F600" is refused while "1f600" is accepted. The
// code is later turned into a file path by ObjectArt.
std::string ArtCode(const nlohmann::json& v, const std::string& where) {
    std::string code = v.get<std::string>();
    if (code.empty() || code.find_first_not_of("0123456789abcdef-") != std::string::npos)
        throw BakeError(where + ": bad art code \"" + code + "\"");
    return code;
}

}  // namespace

ContentRecipes ContentRecipes::Load(const std::filesystem::path& file) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line reports.
    auto doc = nlohmann::json::parse(FileUtil::ReadText(file), nullptr, false);
    if (doc.is_discarded()) throw BakeError(file.string() + ": not valid JSON");
    const std::string at = file.string();
    ContentRecipes r;
    // Missing keys and wrong value types throw from at() and get(), and the handler at the end
    // adds the file name to them.
    try {
        for (auto& i : doc.at("items")) {
            ItemRecipe item{i.at("id").get<int>(), i.at("item_name").get<std::string>(),
                            i.at("shop_description").get<std::string>(),
                            i.at("icon").get<std::string>()};
            std::string where = at + ": item " + std::to_string(item.id);
            // Comparing with the count so far catches gaps, repeats and wrong order in one test:
            // after two items only id 3 is accepted.
            if (item.id != static_cast<int>(r.items.size()) + 1)
                throw BakeError(where + ": ids must run 1, 2, 3...");
            if (!PlainWord(item.itemName))
                throw BakeError(where + ": item_name must be letters and digits");
            if (!PlainWord(item.description, "_"))
                throw BakeError(where + ": bad shop_description key");
            r.items.push_back(std::move(item));
        }
        if (r.items.size() != 3) throw BakeError(at + ": needs the items 1, 2 and 3");

        auto& e = doc.at("endless");
        r.endlessGroup = e.at("group").get<std::string>();
        if (!PlainWord(r.endlessGroup))
            throw BakeError(at + ": endless group must be letters and digits");
        r.endlessPictures = e.at("pictures").get<int>();
        if (r.endlessPictures < kMinEndlessPictures || r.endlessPictures > 500)
            throw BakeError(at + ": endless pictures must be 60..500");
        // Remembers the names already taken. The insert is the last part of the test below, so
        // only names that pass the other checks are added.
        std::set<std::string> seen;
        for (auto& n : e.at("bot_names")) {
            std::string name = n.get<std::string>();
            // The game splits the text at commas and uses the parts as they stand.
            if (name.empty() || name.find(',') != std::string::npos || name.front() == ' ' ||
                name.back() == ' ' || !seen.insert(name).second)
                throw BakeError(at + ": bot name \"" + name +
                                "\" is empty, repeated or has a comma or edge space");
            r.botNames.push_back(name);
        }
        if (static_cast<int>(r.botNames.size()) < kMinBotNames)
            throw BakeError(at + ": needs at least 12 bot names");
        for (auto& a : e.at("avatars")) r.avatars.push_back(ArtCode(a, at + ": avatars"));
        // An exact count, unlike the bot names, where more than the minimum is fine.
        if (static_cast<int>(r.avatars.size()) != kAvatars)
            throw BakeError(at + ": needs exactly 7 avatars");

        for (auto& t : doc.at("themes")) {
            ThemeRecipe theme;
            auto& s = theme.skin;
            s.theme = t.at("name").get<std::string>();
            std::string where = at + ": theme \"" + s.theme + "\"";
            if (!PlainWord(s.theme, "_")) throw BakeError(where + ": name must be a plain word");
            // Adds the theme and key to a colour error, so the message shows which of the many
            // colours is wrong. A missing key is a JSON exception and goes on to the outer
            // handler.
            auto color = [&](const char* key) {
                try {
                    return Color::Parse(t.at(key).get<std::string>());
                } catch (const BakeError& e) {
                    throw BakeError(where + ": " + key + ": " + e.what());
                }
            };
            s.primary = color("primary");
            s.secondary = color("secondary");
            s.panel = color("panel");
            s.ink = color("ink");
            s.accent = color("accent");
            s.good = color("good");
            s.bad = color("bad");
            s.locked = color("locked");
            s.snow = t.at("snow").get<bool>();
            theme.skyTop = color("sky_top");
            theme.skyBottom = color("sky_bottom");
            theme.hills = color("hills");
            theme.glow = color("glow");
            for (auto& a : t.at("art")) theme.art.push_back(ArtCode(a, where));
            // The art list must not be empty, as the theme's loading pictures are built from it.
            if (theme.art.empty()) throw BakeError(where + ": needs some art");
            r.themes.push_back(std::move(theme));
        }
        // Position matters: ContentSteps paints the leaderboard with the first theme's skin and
        // also writes that skin as the plain UI atlas. The empty test must come first because
        // front() needs an element.
        if (r.themes.empty() || r.themes.front().skin.theme != "default")
            throw BakeError(at + ": the first theme must be \"default\"");

        for (auto& m : doc.at("music")) {
            MusicRecipe music;
            music.name = m.at("name").get<std::string>();
            if (!PlainWord(music.name, "_"))
                throw BakeError(at + ": bad music name \"" + music.name + "\"");
            music.style.bpm = m.at("bpm").get<double>();
            music.style.rootMidi = m.at("root").get<int>();
            music.style.progression = m.at("progression").get<std::vector<int>>();
            music.style.bells = m.at("bells").get<bool>();
            // Not used alone: the sounds step mixes it with the seed of the whole bake.
            music.seed = m.at("seed").get<uint64_t>();
            // Tested before the style reaches LoopSeconds, so the loop below works with a tempo in
            // range and at least one chord. Bars are then added four at a time until the piece
            // lasts 30 seconds.
            if (music.style.bpm < 40 || music.style.bpm > 240 || music.style.progression.empty())
                throw BakeError(at + ": music \"" + music.name +
                                "\" needs bpm 40..240 and a progression");
            // Whole phrases of at least 30 seconds, so the loop never feels short.
            while (SoundSynth::LoopSeconds(music.style) < 30.0) music.style.bars += 4;
            r.music.push_back(std::move(music));
        }
    } catch (const nlohmann::json::exception& ex) {
        throw BakeError(at + ": " + ex.what());
    }
    return r;
}

}  // namespace bake
