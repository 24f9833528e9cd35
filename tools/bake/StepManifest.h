#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bake {

// Remembers, per step, the hash of its inputs and the files it wrote ("bake-manifest.json" in the
// out folder), so an unchanged step is skipped and files a step no longer writes are removed.
class StepManifest {
public:
    static constexpr const char* kFileName = "bake-manifest.json";

    explicit StepManifest(std::filesystem::path outDir);
    // True when the step last ran with these inputs and every file it wrote is still there.
    bool IsFresh(const std::string& step, const std::string& inputHash) const;
    // Records a finished step; removes files the step wrote before but not this time; saves.
    void Record(const std::string& step, const std::string& inputHash, std::vector<std::string> outputs);

private:
    struct Entry {
        std::string inputHash;
        std::vector<std::string> outputs;
    };
    void Save() const;
    std::filesystem::path outDir_;
    std::map<std::string, Entry> steps_;
};

}  // namespace bake
