/*
 * Bakes the game's assets from the recipes into the out folder, one step after another. The
 * constructor checks the config and loads the recipes, and Run() hands each step a hash of the
 * program. The database and picture steps live here and both draw on Plan(), which derives every
 * stage's name, seed and sizes from the config and recipes alone. Each of the two builds a string
 * of its inputs, skips when StepManifest finds it fresh, and records it after its files are
 * written. A step that throws is therefore not recorded as done.
 */
#include "tools/bake/Baker.h"

#include "tools/bake/Parallel.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <thread>

#include "tools/bake/AtlasWriter.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/ContentSteps.h"
#include "tools/bake/DatabaseWriter.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/HouseAdsStep.h"
#include "tools/bake/LocalizeStep.h"
#include "tools/bake/ObjectArt.h"
#include "tools/bake/Rng.h"
#include "tools/bake/StepManifest.h"
#include "tools/bake/TutorialsStep.h"

namespace bake {
namespace fs = std::filesystem;
namespace {

constexpr const char* kRecipeFile = "stories.json";
// Widths cycle through this table so every story has narrow and wide pictures.
constexpr int kWidths[] = {1080, 1280, 1440, 1720, 2160, 1200, 1600};
// Pixel sizes at scale 1; Plan() multiplies them by the config's scale.
constexpr int kSpritePx = 192;
constexpr int kThumbnailWidth = 270;
constexpr int kCoverWidth = 400;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The running program itself: a rebuilt pipeline must not reuse old outputs. Its size and time
// stand in for its bytes, which are slow to hash in sanitizer builds.
std::string CodeHash() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "unknown";
    auto size = fs::file_size(self, ec);
    auto time = fs::last_write_time(self, ec).time_since_epoch().count();
    return fmt::format("{:x}-{:x}", static_cast<uint64_t>(size), static_cast<int64_t>(time));
}


}  // namespace

Baker::Baker(BakeConfig config, std::ostream& log) : config_(std::move(config)), log_(log) {
    if (config_.out.empty()) throw BakeError("no out folder given");
    if (config_.stagesPerStory < 1 || config_.stagesPerStory > 50) throw BakeError("stages per story must be 1..50");
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(config_.scale > 0.01 && config_.scale <= 1.0)) throw BakeError("scale must be in (0.01, 1]");
    fs::path recipe = config_.assets / kRecipeFile;
    // The raw bytes are kept beside the parsed recipes because both steps here hash them to notice
    // an edited file.
    recipeBytes_ = FileUtil::ReadBytes(recipe);
    recipes_ = Recipes::Load(recipe);
    int available = static_cast<int>(recipes_.stories.size());
    if (config_.stories < 0 || config_.stories > available)
        throw BakeError(fmt::format("{}: asked for {} stories, it has {}", recipe.string(), config_.stories, available));
    // From here on 0 no longer means "all": the loops and input strings use the real count, so
    // asking for 0 or for the full number gives the same inputs.
    if (config_.stories == 0) config_.stories = available;
}

// hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
int Baker::Threads() const {
    if (config_.threads > 0) return config_.threads;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Stories and stages count from 1, while the recipe vector counts from 0. The same config and
// recipes give the same plans, which is what lets both steps call this separately and agree.
std::vector<StagePlan> Baker::Plan() const {
    std::vector<StagePlan> plans;
    for (int s = 1; s <= config_.stories; ++s) {
        const StoryRecipe& story = recipes_.stories[static_cast<size_t>(s - 1)];
        for (int k = 1; k <= config_.stagesPerStory; ++k) {
            StagePlan p;
            p.storyId = s;
            p.order = k;
            p.pictureName = fmt::format("{}_{}", story.setting, k);
            // s * 1000 + k differs for every stage, since k is at most 50: story 2, stage 3 mixes
            // in 2003.
            p.seed = Rng::Mix(config_.seed, static_cast<uint64_t>(s * 1000 + k));
            // Story 1, stage 1 takes entry (3 + 1) % 7 = 4, which is 2160; stage 2 takes entry 5,
            // 1200. The s * 3 shifts where each story enters the table.
            int width = kWidths[static_cast<size_t>(s * 3 + k) % std::size(kWidths)];
            // The ratio gets its own generator, seeded from a variation of the stage's seed, so it
            // does not use up draws from one started on p.seed itself.
            double ratio = 1.45 + 0.35 * Rng(p.seed ^ 0x5EEDull).Unit();
            // Halving, rounding and doubling makes the full-size height even: 1080 at ratio 1.455
            // is 1571.4, halved and rounded 786, doubled 1572. The cap keeps the picture within
            // one atlas page, as a larger one would make the packer throw.
            int height = std::min(AtlasWriter::kMaxPage, static_cast<int>(std::lround(width * ratio / 2)) * 2);
            // Small scales are held to a usable minimum: 1200 at scale 0.05 is 60 and becomes 64.
            // The height below is kept at least 2 above the width, so pictures stay upright.
            p.width = std::max(64, static_cast<int>(std::lround(width * config_.scale)));
            p.height = std::max(p.width + 2, static_cast<int>(std::lround(height * config_.scale)));
            // Judged on the scaled width: 2160 allows zoom 3 at full scale, but only 2 at scale
            // 0.5, where it is 1080.
            p.maxZoom = p.width > 1100 ? 3 : 2;
            p.spritePx = std::max(16, static_cast<int>(std::lround(kSpritePx * config_.scale)));
            p.thumbnailWidth = std::max(16, static_cast<int>(std::lround(kThumbnailWidth * config_.scale)));
            p.coverWidth = std::max(16, static_cast<int>(std::lround(kCoverWidth * config_.scale)));
            plans.push_back(std::move(p));
        }
    }
    return plans;
}

// The out folder must exist before the first step opens its manifest there. An exception from a
// step ends the run, and the later steps do not start.
void Baker::Run() {
    std::error_code ec;
    fs::create_directories(config_.out, ec);
    if (ec) throw BakeError("cannot create " + config_.out.string() + ": " + ec.message());
    std::string codeHash = CodeHash();
    DatabaseStep(codeHash);
    PicturesStep(codeHash);
    ContentSteps(config_, recipes_, Threads(), log_).Run(codeHash);
    LocalizeStep(config_, log_).Run(codeHash);
    TutorialsStep(config_, log_).Run(codeHash);
    HouseAdsStep(config_, recipes_, Threads(), log_).Run(codeHash);
}

void Baker::DatabaseStep(const std::string& codeHash) {
    auto start = std::chrono::steady_clock::now();
    // Seed and scale are left out on purpose of the key: the rows hold only picture name, story
    // and order, none of which depend on them.
    std::string inputs = codeHash + FileUtil::Hash(recipeBytes_) +
                         fmt::format("/{}/{}", config_.stories, config_.stagesPerStory);
    StepManifest manifest(config_.out);
    if (manifest.IsFresh("database", inputs)) {
        log_ << "bake: database unchanged, skipped\n";
        return;
    }
    std::vector<StoryRecipe> stories(recipes_.stories.begin(), recipes_.stories.begin() + config_.stories);
    std::vector<StageRow> rows;
    for (auto& p : Plan()) rows.push_back({p.pictureName, p.storyId, p.order});
    DatabaseWriter::Write(config_.out / "database.db", stories, rows);
    manifest.Record("database", inputs, {"database.db"});
    log_ << fmt::format("bake: database {} stories, {} stages in {:.1f} s\n", stories.size(), rows.size(), Seconds(start));
}

void Baker::PicturesStep(const std::string& codeHash) {
    auto start = std::chrono::steady_clock::now();
    // Inputs: the program, the recipes, every piece of art they name, and the parameters.
    uint64_t h = FileUtil::Fnv1a(recipeBytes_.data(), recipeBytes_.size());
    // Used only to find the art files' paths for hashing; rendering is done by other ObjectArt
    // objects further down.
    ObjectArt probe(config_.art);
    auto addArt = [&](const ObjectEntry& o) {
        auto bytes = FileUtil::ReadBytes(probe.PathOf(o.code));
        // Passing h back in continues the running hash, so the result depends on every file and on
        // their order.
        h = FileUtil::Fnv1a(bytes.data(), bytes.size(), h);
    };
    for (int s = 0; s < config_.stories; ++s)
        for (auto& o : recipes_.stories[static_cast<size_t>(s)].objects) addArt(o);
    for (auto& o : recipes_.decoys) addArt(o);
    // Anything that changes the pictures has to be part of this string, or stale files would be
    // kept. The thread count is absent, so changing it does not cause a rebuild.
    std::string inputs = codeHash + fmt::format("{:016x}/{}/{}/{}/{}", h, config_.seed, config_.stories,
                                                config_.stagesPerStory, config_.scale);
    StepManifest manifest(config_.out);
    if (manifest.IsFresh("pictures", inputs)) {
        log_ << "bake: pictures unchanged, skipped\n";
        return;
    }

    std::vector<StagePlan> plans = Plan();
    std::vector<std::string> outputs;
    // These two atlases collect from all stories and are written after the loop, whereas each
    // story's pictures go into an atlas of their own.
    AtlasWriter stageThumbnails, storyThumbnails;
    size_t hiddenTotal = 0;
    for (int s = 1; s <= config_.stories; ++s) {
        const StoryRecipe& story = recipes_.stories[static_cast<size_t>(s - 1)];
        std::vector<const StagePlan*> stages;
        // The pointers refer into `plans`, which must not grow or shrink while they are in use.
        for (auto& p : plans)
            if (p.storyId == s) stages.push_back(&p);
        // Sized up front, so each job fills its own slot and the results stay in stage order
        // whichever job ends first.
        std::vector<std::optional<BuiltPicture>> built(stages.size());
        PictureBuilder builder(story, recipes_.decoys);
        // Each job makes its own ObjectArt, but they all share `builder`, so Build() has to stay
        // callable from several threads at once.
        ParallelJobs(stages.size(), Threads(), [&](size_t i) {
            ObjectArt art(config_.art);
            built[i] = builder.Build(*stages[i], art);
        });

        AtlasWriter atlas;
        std::map<std::string, std::string> sprites;  // name -> art code, sorted by name
        for (size_t i = 0; i < stages.size(); ++i) {
            BuiltPicture& b = *built[i];
            // An object hidden in several stages of the story is kept once, since the atlas
            // refuses repeated names. If the codes differ, the later stage's wins.
            for (auto& o : b.hidden) sprites[o.name] = o.code;
            hiddenTotal += b.hidden.size();
            std::string dataFile = "StageData/" + stages[i]->pictureName + "_Data.json";
            FileUtil::WriteAtomically(config_.out / dataFile, b.data.dump(1) + "\n");
            outputs.push_back(dataFile);
            stageThumbnails.Add("THUMBNAIL_" + stages[i]->pictureName, std::move(b.thumbnail));
            // The story's cover comes from its first stage; covers built for the other stages are
            // dropped.
            if (stages[i]->order == 1) storyThumbnails.Add(fmt::format("THUMBNAIL_STORY_{}", s), std::move(b.cover));
            atlas.Add(stages[i]->pictureName, std::move(b.picture));
            // Frees what is left of this stage before the next is handled. `b` refers into the
            // slot and must not be used after this.
            built[i].reset();
        }
        ObjectArt art(config_.art);
        // The sprite size depends only on the scale, so the first stage's value holds for them
        // all.
        int spritePx = stages.empty() ? kSpritePx : stages.front()->spritePx;
        for (auto& [name, code] : sprites) atlas.Add(name, art.Render(code, spritePx).Clone());
        auto written = atlas.Write(config_.out, fmt::format("StageImages/AtlasStory_{}", s), Threads());
        outputs.insert(outputs.end(), written.begin(), written.end());
    }
    for (auto& f : stageThumbnails.Write(config_.out, "StageThumbnailAtlas", Threads())) outputs.push_back(f);
    for (auto& f : storyThumbnails.Write(config_.out, "StoryThumbnailAtlas", Threads())) outputs.push_back(f);
    // Recorded only now, when all the files exist; recording earlier would let an interrupted bake
    // pass as fresh next time.
    manifest.Record("pictures", inputs, outputs);
    log_ << fmt::format("bake: pictures {} in {:.1f} s ({} hidden objects, {} files)\n", plans.size(),
                        Seconds(start), hiddenTotal, outputs.size());
}

}  // namespace bake
