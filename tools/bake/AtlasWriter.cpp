/*
 * Turns a set of named images into packed page files plus a JSON index that says where each one
 * lies. Add() gathers the canvases; Write() sorts them, has AtlasPacker place them, draws them
 * onto page canvases, and builds the index alongside. The pages are then encoded in parallel, and
 * the index is written after they have all succeeded. Write() is const and leaves the sprites in
 * place.
 */
#include "tools/bake/AtlasWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <thread>

#include "tools/bake/AtlasPacker.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/PngWriter.h"
#include "tools/bake/QoiWriter.h"

namespace bake {
namespace fs = std::filesystem;

// QOI is tried first and PNG second, whatever the file's extension says.
std::optional<ImageSize> AtlasWriter::ReadPageSize(const fs::path& path) {
    if (auto size = QoiWriter::ReadSize(path)) return size;
    return PngWriter::ReadSize(path);
}

// Names must be unique because the index identifies sprites by them, and because Write() sorts on
// the name alone, where equal names would leave the order undefined. The check is a linear scan
// over what was added.
void AtlasWriter::Add(const std::string& name, Canvas sprite) {
    for (auto& e : sprites_)
        if (e.name == name) throw BakeError("atlas: sprite name \"" + name + "\" used twice");
    sprites_.push_back({name, std::move(sprite)});
}

std::vector<std::string> AtlasWriter::Write(const fs::path& root, const std::string& stem, int threads) const {
    // Sorted by name, so the layout does not depend on the order sprites were added in.
    std::vector<const Entry*> sorted;
    for (auto& e : sprites_) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });
    std::vector<PackItem> items;
    // Items follow the sorted order, so packed.places[i] belongs to sorted[i] in the drawing loop
    // below.
    for (auto* e : sorted) items.push_back({e->canvas.width(), e->canvas.height()});
    PackResult packed = AtlasPacker(kMaxPage).Pack(items);

    std::string base = fs::path(stem).filename().string();
    std::vector<Canvas> pages;
    for (auto& size : packed.pages) pages.emplace_back(size.width, size.height);
    nlohmann::ordered_json index;
    index["pages"] = nlohmann::ordered_json::array();
    const char* extension = format_ == PageFormat::Qoi ? ".qoi" : ".png";
    for (size_t i = 0; i < pages.size(); ++i) index["pages"].push_back(base + "_" + std::to_string(i) + extension);
    index["sprites"] = nlohmann::ordered_json::array();
    for (size_t i = 0; i < sorted.size(); ++i) {
        const PackPlace& at = packed.places[i];
        // Drawing happens on this thread, before any worker starts; the workers afterwards only
        // read the pages.
        pages[static_cast<size_t>(at.page)].Draw(sorted[i]->canvas, at.x, at.y);
        index["sprites"].push_back({{"name", sorted[i]->name},
                                    {"page", at.page},
                                    {"x", at.x},
                                    {"y", at.y},
                                    {"w", sorted[i]->canvas.width()},
                                    {"h", sorted[i]->canvas.height()},
                                    {"pivotX", 0.5},
                                    {"pivotY", 0.5},
                                    {"ppu", 100}});
    }

    fs::path folder = (root / stem).parent_path();
    std::string relFolder = fs::path(stem).parent_path().string();
    // Returned names are relative to root: stem "StageImages/AtlasStory_1" gives
    // "StageImages/AtlasStory_1_0.qoi", while a stem without a folder gives the bare file name.
    auto rel = [&](const std::string& file) { return relFolder.empty() ? file : relFolder + "/" + file; };
    // Workers share this counter; each next++ hands out a different page, so a slow page does not
    // hold up the others.
    std::atomic<size_t> next{0};
    // One slot per page lets workers report failures without a lock. An exception must not leave a
    // thread function, as that would end the program, so it is kept here as text and rethrown
    // after the joins.
    std::vector<std::string> errors(pages.size());
    auto worker = [&] {
        for (size_t i; (i = next++) < pages.size();) {
            try {
                const fs::path file = folder / index["pages"][i].get<std::string>();
                if (format_ == PageFormat::Qoi)
                    QoiWriter::Save(pages[i], file);
                else
                    PngWriter::Save(pages[i], file);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    // At least one worker and at most one per page: 8 threads for 3 pages start 3, and a thread
    // count of 0 still starts 1.
    for (int t = 0; t < std::max(1, std::min<int>(threads, static_cast<int>(pages.size()))); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    for (auto& e : errors)
        if (!e.empty()) throw BakeError(e);
    // Written last, so a page that failed to save stops the call before the index is replaced by
    // one that names it.
    FileUtil::WriteAtomically(folder / (base + ".json"), index.dump(1) + "\n");

    std::vector<std::string> written;
    for (auto& p : index["pages"]) written.push_back(rel(p.get<std::string>()));
    written.push_back(rel(base + ".json"));
    return written;
}

}  // namespace bake
