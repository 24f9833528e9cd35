/*
 * Writes one JSON file for each entry of a fixed table, and can check such files afterwards in a
 * baked folder. Run skips the work when the manifest finds the inputs unchanged; otherwise it
 * checks each text key against the strings source, writes the file and finally records the whole
 * list. Verify works from the folder alone, looks keys up in the baked database and collects
 * problems instead of stopping at the first.
 */
#include "tools/bake/TutorialsStep.h"

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/bake/BakeError.h"
#include "tools/bake/Baker.h"
#include "tools/bake/Database.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/LocalizeStep.h"
#include "tools/bake/StepManifest.h"

namespace bake {
namespace fs = std::filesystem;

namespace {

std::string FileOf(const std::string& name) { return fmt::format("{}/{}.json", TutorialsStep::kFolder, name); }

std::set<std::string> BakedKeys(const fs::path& dir) {
    Database db(dir / LocalizeStep::kDatabase, true);
    // Declared after db, so the statement is released before the database is.
    auto rows = db.Prepare("SELECT key FROM LocalizeData");
    std::set<std::string> keys;
    // sqlite3_column_text returns null for an SQL NULL, which cannot be made into a std::string,
    // so such rows are passed over.
    while (db.Step(rows.get()))
        if (auto* k = sqlite3_column_text(rows.get(), 0)) keys.insert(reinterpret_cast<const char*>(k));
    return keys;
}

}  // namespace

// Names in requireTutorials must be names from this same table: drag requires zoom, so Verify
// looks for Tutorials/zoom.json. Each text should appear once, since Verify reports repeats.
const std::vector<TutorialsStep::Record>& TutorialsStep::Records() {
    static const std::vector<Record> records{
        {"zoom", {}, "Pinch to zoom in and drag to look around."},
        {"drag", {"zoom"}, "Drag the picture to look around."},
        {"wanted_obj", {"zoom"}, "Tap a hidden object in the picture to find it."},
        {"radar", {}, "Tap the radar, then tap the picture to mark nearby objects."},
        {"scanner", {}, "The scanner sweeps the picture and finds objects in its path."},
        {"free_hint", {}, "Stuck? Tap the hint to show where an object is."},
    };
    return records;
}

// Only references are kept, so config and log must outlive the step.
TutorialsStep::TutorialsStep(const BakeConfig& config, std::ostream& log) : config_(config), log_(log) {}

void TutorialsStep::Run(const std::string& codeHash) {
    const auto start = std::chrono::steady_clock::now();
    const fs::path strings = config_.assets / LocalizeStep::kStringsFile;
    // Joining both hashes means that a change in either the code or the strings file makes the
    // step run again.
    const std::string inputs = codeHash + FileUtil::Hash(FileUtil::ReadBytes(strings));
    StepManifest manifest(config_.out);
    if (manifest.IsFresh("tutorials", inputs)) {
        log_ << "bake: tutorials unchanged, skipped\n";
        return;
    }
    std::set<std::string> keys;
    for (auto& row : LocalizeStep::LoadStrings(strings)) keys.insert(row.key);
    std::vector<std::string> outputs;
    for (auto& r : Records()) {
        // Checked before this record's file is written. A throw here can leave earlier records on
        // disk, but Record is not reached, so the manifest does not list this run as finished.
        if (!keys.count(r.textDialog))
            throw BakeError(fmt::format("{}: no text \"{}\" for the tutorial \"{}\"", strings.string(), r.textDialog, r.name));
        // ordered_json keeps the fields in the order given here, where plain json would sort them
        // by name.
        nlohmann::ordered_json record{{"id", r.name},
                                      {"requireTutorials", r.requireTutorials},
                                      {"tutObject", kDisplay},
                                      {"repeatTimes", 1},
                                      {"textDialog", r.textDialog},
                                      {"saveOnDone", true}};
        FileUtil::WriteAtomically(config_.out / FileOf(r.name), record.dump(1) + "\n");
        outputs.push_back(FileOf(r.name));
    }
    // Comes after the last write, because Record removes files from the previous run that are
    // missing from outputs.
    manifest.Record("tutorials", inputs, outputs);
    log_ << fmt::format("bake: tutorials {} in {:.1f} s\n", outputs.size(),
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

std::vector<std::string> TutorialsStep::Verify(const fs::path& dir) {
    std::vector<std::string> problems;
    std::set<std::string> keys;
    try {
        // If this throws, keys stays empty and the lookup below is skipped, so a broken database
        // does not add a false problem for every tutorial. An empty key table has the same effect.
        keys = BakedKeys(dir);
    } catch (const BakeError&) {
        // The localisation check reports the database itself.
    }
    // Filled in Records() order, so the later of two files sharing a text gets the problem line:
    // if radar and scanner match, the scanner file is reported and radar is named as the owner.
    std::map<std::string, std::string> textOwners;  // text key -> the first tutorial showing it
    for (auto& r : Records()) {
        const std::string file = FileOf(r.name);
        if (!fs::is_regular_file(dir / file)) {
            problems.push_back(file + ": missing");
            continue;
        }
        auto doc = nlohmann::json::parse(FileUtil::ReadText(dir / file), nullptr, false);
        if (!doc.is_object()) {
            problems.push_back(file + ": not a JSON object");
            continue;
        }
        // A missing field becomes JSON null, which fails is_string() and is reported like a wrong
        // key.
        auto text = doc.value("textDialog", nlohmann::json());
        if (!text.is_string() || (!keys.empty() && !keys.count(text.get<std::string>())))
            problems.push_back(file + ": textDialog is not a key of " + LocalizeStep::kDatabase);
        // Each bubble teaches one thing; a text shown by two of them is a copy-paste slip.
        else if (auto [owner, fresh] = textOwners.emplace(text.get<std::string>(), r.name); !fresh)
            problems.push_back(file + ": shows the text of the tutorial \"" + owner->second + "\"");
        if (doc.value("tutObject", nlohmann::json()) != kDisplay)
            problems.push_back(file + ": tutObject is not \"" + kDisplay + "\"");
        // The parser stores 1.0 as a floating-point number, so it is refused, as are 0 and a
        // missing field.
        auto repeat = doc.value("repeatTimes", nlohmann::json());
        if (!repeat.is_number_integer() || repeat.get<int64_t>() < 1)
            problems.push_back(file + ": repeatTimes is not a whole number from 1");
        // Unlike the fields above, a missing list is accepted and counts as no requirements.
        auto required = doc.value("requireTutorials", nlohmann::json::array());
        if (!required.is_array()) {
            problems.push_back(file + ": requireTutorials is not a list");
            continue;
        }
        // The type test must come first, because get<std::string>() throws on a value that is not
        // a string. Only the required file's presence is checked here; its content is checked when
        // its own record comes up.
        for (auto& name : required)
            if (!name.is_string() || !fs::is_regular_file(dir / FileOf(name.get<std::string>())))
                problems.push_back(file + ": requires " + name.dump() + ", which is not a tutorial record");
    }
    return problems;
}

}  // namespace bake
