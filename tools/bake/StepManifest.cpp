/*
 * Keeps one record per step in memory, loaded from JSON when constructed and written back whole
 * after every recorded step. A caller asks IsFresh before working and calls Record once its files
 * are written, because Record deletes outputs that have dropped out of the list and then saves.
 */
#include "tools/bake/StepManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>

#include "tools/bake/FileUtil.h"

namespace bake {
namespace fs = std::filesystem;

StepManifest::StepManifest(fs::path outDir) : outDir_(std::move(outDir)) {
    std::error_code ec;
    if (!fs::exists(outDir_ / kFileName, ec)) return;
    // With exceptions turned off, bad JSON parses to a discarded value, which is_object() rejects,
    // so damage leaves steps_ empty instead of throwing.
    auto doc = nlohmann::json::parse(FileUtil::ReadText(outDir_ / kFileName), nullptr, false);
    if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_object()) {
        // A damaged manifest only costs a full bake.
        std::cerr << "bake: " << (outDir_ / kFileName).string() << " is unreadable, baking everything\n";
        return;
    }
    for (auto& [name, step] : doc["steps"].items()) {
        // A step without a string hash is left out, so IsFresh finds no entry and the step runs
        // again.
        if (!step.is_object() || !step.value("inputs", nlohmann::json()).is_string()) continue;
        Entry e;
        e.inputHash = step["inputs"].get<std::string>();
        for (auto& o : step.value("outputs", nlohmann::json::array()))
            if (o.is_string()) e.outputs.push_back(o.get<std::string>());
        steps_[name] = std::move(e);
    }
}

bool StepManifest::IsFresh(const std::string& step, const std::string& inputHash) const {
    auto it = steps_.find(step);
    if (it == steps_.end() || it->second.inputHash != inputHash) return false;
    std::error_code ec;
    // all_of is true for an empty list, so a step that recorded no outputs is fresh on its hash
    // alone.
    return std::all_of(it->second.outputs.begin(), it->second.outputs.end(),
                       [&](const std::string& f) { return fs::exists(outDir_ / f, ec); });
}

void StepManifest::Record(const std::string& step, const std::string& inputHash, std::vector<std::string> outputs) {
    // The binary_search below needs sorted names.
    std::sort(outputs.begin(), outputs.end());
    if (auto it = steps_.find(step); it != steps_.end()) {
        for (auto& old : it->second.outputs) {
            if (std::binary_search(outputs.begin(), outputs.end(), old)) continue;
            // Only names the manifest itself recorded, and never outside the out folder.
            if (old.find("..") != std::string::npos || fs::path(old).is_absolute()) continue;
            std::error_code ec;
            fs::remove(outDir_ / old, ec);
        }
    }
    steps_[step] = Entry{inputHash, std::move(outputs)};
    Save();
}

void StepManifest::Save() const {
    nlohmann::ordered_json doc;
    doc["steps"] = nlohmann::ordered_json::object();
    for (auto& [name, e] : steps_) doc["steps"][name] = {{"inputs", e.inputHash}, {"outputs", e.outputs}};
    FileUtil::WriteAtomically(outDir_ / kFileName, doc.dump(1) + "\n");
}

}  // namespace bake
