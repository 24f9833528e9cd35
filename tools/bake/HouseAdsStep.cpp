/*
 * Plans, paints and indexes the house ad pictures, and can check a finished folder against that
 * index. Run hashes its inputs and stops early when the manifest finds them unchanged; otherwise
 * it builds a job list, renders the shared texts, paints the jobs in parallel, then writes the
 * index and records the step. Verify works from the files alone and returns a list of problems,
 * which is empty when it finds none.
 */
#include "tools/bake/HouseAdsStep.h"

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/bake/Baker.h"
#include "tools/bake/ContentSteps.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/HouseAdPainter.h"
#include "tools/bake/ObjectArt.h"
#include "tools/bake/Parallel.h"
#include "tools/bake/PngWriter.h"
#include "tools/bake/Rng.h"
#include "tools/bake/StepManifest.h"
#include "tools/bake/TextPainter.h"

namespace bake {
namespace {

// The texts are rendered this tall and scaled down to each picture.
constexpr int kTextPx = 160;

// The story pointer refers into Run's local vector, so that vector must not grow or shrink while
// jobs exist.
struct Job {
    std::string file;
    std::string promotes;
    const StoryRecipe* story = nullptr;  // none for the endless ad and the banner
    HouseAdSize size{};
    bool banner = false;
};

}  // namespace

HouseAdsStep::HouseAdsStep(const BakeConfig& config, const Recipes& stories, int threads, std::ostream& log)
    : config_(config), stories_(stories), threads_(threads), log_(log) {}

void HouseAdsStep::Run(const std::string& codeHash) {
    auto start = std::chrono::steady_clock::now();
    // Only the first config_.stories recipes get ads, and that count must not exceed the list. The
    // endless art below is still gathered from the full set.
    std::vector<StoryRecipe> stories(stories_.stories.begin(), stories_.stories.begin() + config_.stories);
    std::vector<std::string> endlessArt = ContentSteps::EndlessArt(stories_);

    // Inputs: the program, the recipes' art, the font and the parameters.
    ObjectArt probe(config_.art);
    uint64_t h = 0xC0FFEEull;
    for (const auto& code : endlessArt) {
        auto bytes = FileUtil::ReadBytes(probe.PathOf(code));
        // The code goes into the running hash before its picture's bytes, so swapping two pictures
        // between codes changes the result as well.
        h = FileUtil::Fnv1a(code.data(), code.size(), h);
        h = FileUtil::Fnv1a(bytes.data(), bytes.size(), h);
    }
    auto font = FileUtil::ReadBytes(TextPainter::kBoldFont);
    h = FileUtil::Fnv1a(font.data(), font.size(), h);
    for (const auto& s : stories) h = FileUtil::Fnv1a(s.setting.data(), s.setting.size(), h);
    std::string inputs = codeHash + fmt::format("{:016x}/{}/{}/{}", h, config_.seed, config_.stories, config_.scale);
    StepManifest manifest(config_.out);
    if (manifest.IsFresh("houseads", inputs)) {
        log_ << "bake: houseads unchanged, skipped\n";
        return;
    }

    // The order is stories, then endless, then the banner: six stories give 18 + 3 + 1 = 22 jobs.
    // The endless seeds are made from the position in this list, so reordering it or changing the
    // number of stories alters those pictures.
    std::vector<Job> jobs;
    for (const auto& story : stories)
        for (const auto& size : HouseAdPainter::kSizes)
            jobs.push_back({fmt::format("Ads/House/story_{}_{}.png", story.id, size.name),
                            fmt::format("story_{}", story.id), &story, size, false});
    for (const auto& size : HouseAdPainter::kSizes)
        jobs.push_back({fmt::format("Ads/House/endless_{}.png", size.name), "endless", nullptr, size, false});
    jobs.push_back({"Ads/House/banner.png", "all", nullptr, HouseAdPainter::kBanner, true});

    // SDL_ttf is driven from this thread only; the painters share the rendered lines.
    Canvas title = TextPainter::Line(kTitle, kTextPx);
    Canvas endlessName = TextPainter::Line(kEndlessName, kTextPx);
    // Filled completely before the painters start and only read by them, so it needs no lock. Each
    // story job finds its id here because both come from the same vector.
    std::map<int, Canvas> numbers;
    for (const auto& story : stories) numbers.emplace(story.id, TextPainter::Line(std::to_string(story.id), kTextPx));

    ParallelJobs(jobs.size(), threads_, [&](size_t i) {
        const Job& job = jobs[i];
        // Each job has its own art renderer and writes its own file; the captured texts, recipes
        // and codes are only read.
        ObjectArt art(config_.art);
        HouseAdTexts texts;
        texts.title = &title;
        uint64_t seed = Rng::Mix(config_.seed, 0xAD00 + i);
        // The lambda is called on the spot and picks the painter. It adds the subtitle or number
        // to texts first, as the painters leave out a text that is null.
        Canvas picture = [&] {
            if (job.banner) return HouseAdPainter::Banner(stories, config_.scale, texts, art);
            if (!job.story) {
                texts.subtitle = &endlessName;
                return HouseAdPainter::Endless(endlessArt, job.size, config_.scale, texts, art, seed);
            }
            texts.number = &numbers.at(job.story->id);
            // The same scatter in every size of one story's ad.
            return HouseAdPainter::Story(*job.story, job.size, config_.scale, texts, art,
                                         Rng::Mix(config_.seed, 0xAD00 + static_cast<uint64_t>(job.story->id)));
        }();
        PngWriter::Save(picture, config_.out / job.file);
    });

    nlohmann::ordered_json index = {{"fullscreen", nlohmann::ordered_json::array()},
                                    {"banner", nlohmann::ordered_json::array()}};
    std::vector<std::string> outputs;
    for (const auto& job : jobs) {
        nlohmann::ordered_json entry = {{"file", job.file},
                                        {"promotes", job.promotes},
                                        {"width", HouseAdPainter::Scaled(job.size.width, config_.scale)},
                                        {"height", HouseAdPainter::Scaled(job.size.height, config_.scale)}};
        index[job.banner ? "banner" : "fullscreen"].push_back(std::move(entry));
        outputs.push_back(job.file);
    }
    // Written after the pictures, so the new index appears only once they have been saved. The
    // manifest record comes last: an exception on the way leaves this run unrecorded.
    FileUtil::WriteAtomically(config_.out / kIndex, index.dump(1) + "\n");
    outputs.push_back(kIndex);
    manifest.Record("houseads", inputs, outputs);
    log_ << fmt::format("bake: houseads {} pictures in {:.1f} s\n", jobs.size(), std::chrono::duration<double>(
                                                                                     std::chrono::steady_clock::now() - start)
                                                                                     .count());
}

std::vector<std::string> HouseAdsStep::Verify(const std::filesystem::path& dir, const std::vector<int>& storyIds) {
    std::vector<std::string> problems;
    nlohmann::json index;
    try {
        index = nlohmann::json::parse(FileUtil::ReadText(dir / kIndex));
    } catch (const std::exception&) {
        problems.push_back(std::string(kIndex) + ": missing or not JSON");
        return problems;
    }
    std::map<std::string, std::set<std::string>> sizes;  // promoted -> "WxH" of its pictures
    for (const char* list : {"fullscreen", "banner"}) {
        if (!index.is_object() || !index.contains(list) || !index[list].is_array()) {
            problems.push_back(fmt::format("{}: no \"{}\" list", kIndex, list));
            continue;
        }
        for (const auto& e : index[list]) {
            // A missing key yields a null value, which fails the type test instead of throwing.
            // The object test must come first, because value() throws on anything else. After
            // these checks the conversions below cannot fail on the type.
            if (!e.is_object() || !e.value("file", nlohmann::json()).is_string() ||
                !e.value("promotes", nlohmann::json()).is_string() || !e.value("width", nlohmann::json()).is_number_integer() ||
                !e.value("height", nlohmann::json()).is_number_integer()) {
                problems.push_back(fmt::format("{}: a broken entry in \"{}\"", kIndex, list));
                continue;
            }
            std::string file = e["file"];
            auto size = PngWriter::ReadSize(dir / file);
            int w = e["width"], h = e["height"];
            // The chain reports at most one problem per entry, with the path tested before the
            // picture's state.
            if (file.rfind("Ads/House/", 0) != 0 || file.find("..") != std::string::npos)
                problems.push_back(fmt::format("{}: {} lies outside Ads/House", kIndex, file));
            else if (!size)
                problems.push_back(fmt::format("{}: missing or not a PNG", file));
            else if (size->width != w || size->height != h)
                problems.push_back(fmt::format("{}: {}x{}, the index says {}x{}", file, size->width, size->height, w, h));
            // Counted from the index even when the picture was faulted above, so a lost file is
            // not also reported as a missing size. Equal sizes count once, and entries of the
            // banner list are grouped under one name whatever they promote.
            sizes[std::string(list) == "banner" ? "banner" : e["promotes"].get<std::string>()].insert(
                fmt::format("{}x{}", w, h));
        }
    }
    std::vector<std::string> promoted{"endless"};
    for (int id : storyIds) promoted.push_back(fmt::format("story_{}", id));
    for (const auto& name : promoted)
        if (sizes[name].size() < std::size(HouseAdPainter::kSizes))
            problems.push_back(fmt::format("{}: {} has {} picture sizes, needs {}", kIndex, name, sizes[name].size(),
                                           std::size(HouseAdPainter::kSizes)));
    if (sizes["banner"].empty()) problems.push_back(fmt::format("{}: no banner picture", kIndex));
    return problems;
}

}  // namespace bake
