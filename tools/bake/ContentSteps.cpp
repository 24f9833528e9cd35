/*
 * Produces the game content that does not come from the stories: item records, endless mode,
 * themed skins with loading pictures, and sounds. The constructor loads the recipes, and Run takes
 * the four steps in turn. Each step builds a string from everything that affects its output, asks
 * the manifest whether that string is still current, and either skips or writes its files and
 * records them. The record comes last, so a step that throws halfway is not marked as done. Output
 * names are kept relative to the output folder.
 */
#include "tools/bake/ContentSteps.h"

#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/bake/AtlasWriter.h"
#include "tools/bake/Baker.h"
#include "tools/bake/EndlessPictures.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/LeaderboardPainter.h"
#include "tools/bake/ObjectArt.h"
#include "tools/bake/Parallel.h"
#include "tools/bake/PngWriter.h"
#include "tools/bake/Rng.h"
#include "tools/bake/SkinPainter.h"
#include "tools/bake/SoundSynth.h"
#include "tools/bake/StepManifest.h"
#include "tools/bake/ThemeScenery.h"
#include "tools/bake/WavWriter.h"

namespace bake {
namespace fs = std::filesystem;
namespace {

// A steady clock is used so that a change of the system time cannot distort the figure.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

ContentSteps::ContentSteps(const BakeConfig& config, const Recipes& stories, int threads,
                           std::ostream& log)
    : config_(config), stories_(stories), threads_(threads), log_(log) {
    fs::path file = config_.assets / kRecipeFile;
    // The raw bytes are kept beside the parsed recipes because the freshness strings hash the file
    // itself; even an edit to its spacing counts as a change.
    recipeBytes_ = FileUtil::ReadBytes(file);
    recipes_ = ContentRecipes::Load(file);
}

// Collects the codes of all story objects, then the decoys, dropping repeats. First-seen order is
// kept, not the set's sorted order, and that order matters: it goes into the hash and into the
// picture maker.
std::vector<std::string> ContentSteps::EndlessArt(const Recipes& stories) {
    std::vector<std::string> codes;
    std::set<std::string> seen;
    auto add = [&](const std::vector<ObjectEntry>& list) {
        for (auto& o : list)
            if (seen.insert(o.code).second) codes.push_back(o.code);
    };
    for (auto& s : stories.stories) add(s.objects);
    add(stories.decoys);
    return codes;
}

// Chains one hash through the recipe file and then each code with the bytes of its art file, so a
// changed drawing, an added code or a new order gives a different result.
std::string ContentSteps::ArtHash(const std::vector<std::string>& codes) const {
    ObjectArt probe(config_.art);
    uint64_t h = FileUtil::Fnv1a(recipeBytes_.data(), recipeBytes_.size());
    for (auto& code : codes) {
        auto bytes = FileUtil::ReadBytes(probe.PathOf(code));
        h = FileUtil::Fnv1a(code.data(), code.size(), h);
        h = FileUtil::Fnv1a(bytes.data(), bytes.size(), h);
    }
    // Padded to 16 hex digits, so the text has a fixed length when joined to other parts.
    return fmt::format("{:016x}", h);
}

void ContentSteps::Run(const std::string& codeHash) {
    // Both parts go into every step, so an edit to the recipe file makes all four run again.
    std::string base = codeHash + FileUtil::Hash(recipeBytes_);
    ItemsStep(base);
    // Items are left out of the seeded string because nothing random goes into them; a new seed
    // leaves them fresh.
    std::string seeded = base + fmt::format("/{}", config_.seed);
    EndlessStep(seeded);
    SkinStep(seeded);
    SoundsStep(seeded);
}

void ContentSteps::ItemsStep(const std::string& base) {
    auto start = std::chrono::steady_clock::now();
    StepManifest manifest(config_.out);
    if (manifest.IsFresh("items", base)) {
        log_ << "bake: items unchanged, skipped\n";
        return;
    }
    std::vector<std::string> outputs;
    for (auto& item : recipes_.items) {
        // The ordered JSON type keeps the keys in the order written here instead of sorting them.
        nlohmann::ordered_json record = {
            {"id", item.id},
            {"item_name", item.itemName},
            {"shop_description", item.description},
            {"iconSprite", {{"atlas", kSkinAtlas}, {"sprite", item.icon}}}};
        std::string file = fmt::format("PlayerItemData/{}.json", item.id);
        FileUtil::WriteAtomically(config_.out / file, record.dump(1) + "\n");
        outputs.push_back(file);
    }
    // Recorded only after every file is written. An exception before this point leaves the new
    // inputs unrecorded, so the next bake tries again.
    manifest.Record("items", base, outputs);
    log_ << fmt::format("bake: items {} in {:.1f} s\n", outputs.size(), Seconds(start));
}

void ContentSteps::EndlessStep(const std::string& base) {
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> codes = EndlessArt(stories_);
    std::vector<std::string> allArt = codes;
    // Avatars join the list just for the hash. The pictures are made from codes alone, so avatars
    // do not turn up among their objects.
    allArt.insert(allArt.end(), recipes_.avatars.begin(), recipes_.avatars.end());
    std::string inputs = base + ArtHash(allArt);
    StepManifest manifest(config_.out);
    if (manifest.IsFresh("endless", inputs)) {
        log_ << "bake: endless unchanged, skipped\n";
        return;
    }
    std::vector<std::string> outputs;
    ObjectArt art(config_.art);
    const std::string group = recipes_.endlessGroup;
    AtlasWriter field;
    // Mixing in a fixed number gives the pictures a seed of their own that still follows the
    // bake's seed.
    auto pictures = EndlessPictures::Make(codes, recipes_.endlessPictures, art,
                                          Rng::Mix(config_.seed, 0xE4D1E55));
    for (size_t i = 0; i < pictures.size(); ++i)
        field.Add(fmt::format("{}_{}", group, i), std::move(pictures[i]));
    for (auto& f : field.Write(config_.out, "MiniGame/Endless/Standard/" + group, threads_))
        outputs.push_back(f);

    // The game splits this text at commas and uses the parts as they stand; ".txt" for tools
    // that want an extension, none for the resource path itself.
    std::string names;
    // The comma goes before each name but the first, giving "A,B,C" with no trailing comma that
    // would read as an empty name. Load has already refused names that contain commas.
    for (auto& n : recipes_.botNames) names += (names.empty() ? "" : ",") + n;
    for (const char* file : {"MiniGame/Endless/BotName", "MiniGame/Endless/BotName.txt"}) {
        FileUtil::WriteAtomically(config_.out / file, names);
        outputs.push_back(file);
    }

    AtlasWriter board;
    for (auto& [name, canvas] :
         LeaderboardPainter::Paint(recipes_.themes.front().skin, recipes_.avatars, art))
        board.Add(name, std::move(canvas));
    for (auto& f : board.Write(config_.out, "MiniGame/Endless/Asset", threads_))
        outputs.push_back(f);
    manifest.Record("endless", inputs, outputs);
    log_ << fmt::format(
        "bake: endless {} pictures, {} bot names, {} leaderboard sprites in {:.1f} s\n",
        field.size(), recipes_.botNames.size(), board.size(), Seconds(start));
}

void ContentSteps::SkinStep(const std::string& base) {
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> art;
    for (auto& t : recipes_.themes) art.insert(art.end(), t.art.begin(), t.art.end());
    // Scale is part of the string because the loading and splash pictures are drawn at it. The
    // items, endless and sounds steps do not use it.
    std::string inputs = base + ArtHash(art) + fmt::format("/{}", config_.scale);
    StepManifest manifest(config_.out);
    if (manifest.IsFresh("skin", inputs)) {
        log_ << "bake: skin unchanged, skipped\n";
        return;
    }
    std::vector<std::string> outputs;
    const auto& themes = recipes_.themes;
    // The skin of each theme, painted in parallel; the default one is also the plain "UI/Skin".
    std::vector<SkinPainter::Sprites> skins(themes.size());
    // The vector has its full size beforehand and each job writes only its own element, so the
    // jobs need no lock.
    ParallelJobs(themes.size(), threads_,
                 [&](size_t i) { skins[i] = SkinPainter::Paint(themes[i].skin); });
    for (size_t i = 0; i < themes.size(); ++i) {
        const std::string& name = themes[i].skin.theme;
        AtlasWriter atlas, plain;
        for (auto& [sprite, canvas] : skins[i]) {
            // The copy has to be taken before the move on the next line, which leaves the canvas
            // without a surface. Index 0 is the default theme, as Load insists.
            if (i == 0) plain.Add(sprite, canvas.Clone());
            atlas.Add(sprite, std::move(canvas));
        }
        if (i == 0)
            for (auto& f : plain.Write(config_.out, kSkinAtlas, threads_)) outputs.push_back(f);
        for (auto& f :
             atlas.Write(config_.out,
                         fmt::format("ThemedSpriteAtlases/{}/{}", name, kThemeAtlasName), threads_))
            outputs.push_back(f);
        nlohmann::ordered_json record = {{"name", name}, {"spriteAtlasPaths", {kThemeAtlasName}}};
        std::string file = "Themes/" + name + ".json";
        FileUtil::WriteAtomically(config_.out / file, record.dump(1) + "\n");
        outputs.push_back(file);
    }

    // Loading pictures and splash backgrounds: kLoadingPictures + 1 per theme.
    struct Job {
        // An index into themes; it also sets the seed of the picture.
        size_t theme;
        int variant;  // 0 = splash
        std::string file;
    };
    std::vector<Job> jobs;
    for (size_t i = 0; i < themes.size(); ++i) {
        const std::string& name = themes[i].skin.theme;
        // Variants count from 1 because 0 is reserved for the splash picture.
        for (int v = 1; v <= kLoadingPictures; ++v)
            jobs.push_back({i, v, fmt::format("LoadingScreen/{}/loading_{}.png", name, v)});
        jobs.push_back({i, 0, fmt::format("LoadingScreen/{}/splash.png", name)});
    }
    ParallelJobs(jobs.size(), threads_, [&](size_t j) {
        // Each job opens its own ObjectArt, so no instance is shared between threads.
        ObjectArt local(config_.art);
        const Job& job = jobs[j];
        // The seed differs by theme but not by picture; Loading is given the variant number to
        // tell its pictures apart.
        uint64_t seed = Rng::Mix(config_.seed, 0x7E3E + job.theme);
        Canvas picture =
            job.variant == 0
                ? ThemeScenery::Splash(themes[job.theme], config_.scale, local, seed)
                : ThemeScenery::Loading(themes[job.theme], job.variant, config_.scale, local, seed);
        PngWriter::Save(picture, config_.out / job.file);
    });
    // Names are gathered after the parallel part and in job order, so the recorded list does not
    // depend on which thread finished first.
    for (auto& j : jobs) outputs.push_back(j.file);
    manifest.Record("skin", inputs, outputs);
    log_ << fmt::format("bake: skin {} sprites, {} themes, {} loading pictures in {:.1f} s\n",
                        SkinPainter::SpriteNames().size(), themes.size(), jobs.size(),
                        Seconds(start));
}

void ContentSteps::SoundsStep(const std::string& base) {
    auto start = std::chrono::steady_clock::now();
    StepManifest manifest(config_.out);
    // No art hash is needed here: the music settings come from the recipe file, which base already
    // covers along with the seed.
    if (manifest.IsFresh("sounds", base)) {
        log_ << "bake: sounds unchanged, skipped\n";
        return;
    }
    struct Job {
        std::string file;
        // Points into recipes_.music, which must not change while the jobs run. Null marks a sound
        // effect, and then effect holds its name.
        const MusicRecipe* music;
        std::string effect;
    };
    std::vector<Job> jobs;
    for (auto& m : recipes_.music) jobs.push_back({"Sounds/Bgm/" + m.name + ".wav", &m, ""});
    for (auto& e : SoundSynth::EffectNames())
        jobs.push_back({"Sounds/Sfx/" + e + ".wav", nullptr, e});
    ParallelJobs(jobs.size(), threads_, [&](size_t i) {
        const Job& job = jobs[i];
        // Music gets a seed mixed from the bake's and the piece's own, so either one changes the
        // tune's input. Effects take no seed and depend on their name alone.
        auto samples =
            job.music ? SoundSynth::Music(job.music->style, Rng::Mix(config_.seed, job.music->seed))
                      : SoundSynth::Effect(job.effect);
        WavWriter::Save(samples, SoundSynth::kSampleRate, config_.out / job.file);
    });
    std::vector<std::string> outputs;
    for (auto& j : jobs) outputs.push_back(j.file);
    manifest.Record("sounds", base, outputs);
    log_ << fmt::format("bake: sounds {} music, {} effects in {:.1f} s\n", recipes_.music.size(),
                        SoundSynth::EffectNames().size(), Seconds(start));
}

}  // namespace bake
