#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace bake {

struct BakeConfig;

// The "tutorials" step: the game's tutorial records "Tutorials/{name}.json" (zoom, drag, radar,
// scanner, free_hint), each shown by the "TutorialBubble" display with a text key that the
// strings source must already hold.
class TutorialsStep {
public:
    static constexpr const char* kFolder = "Tutorials";
    static constexpr const char* kDisplay = "TutorialBubble";

    struct Record {
        std::string name;
        std::vector<std::string> requireTutorials;
        std::string textDialog;
    };
    static const std::vector<Record>& Records();

    TutorialsStep(const BakeConfig& config, std::ostream& log);
    // Throws BakeError when a record's text key is not in the strings source.
    void Run(const std::string& codeHash);
    // Problems in a baked folder's tutorial records (read against its "localize.db"), one line each.
    static std::vector<std::string> Verify(const std::filesystem::path& dir);

private:
    const BakeConfig& config_;
    std::ostream& log_;
};

}  // namespace bake
