#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bake {

// Checks a baked folder as the game will read it and lists every problem found.
class Verifier {
public:
    static constexpr int kStories = 7;
    static constexpr int kMinStagesPerStory = 5;

    explicit Verifier(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // Every problem, one line each; empty when the folder is good.
    std::vector<std::string> Run();
    // One line of counts, meaningful after Run.
    std::string Summary() const;

private:
    struct SpriteRect {
        int page = 0, x = 0, y = 0, w = 0, h = 0;
    };
    struct Atlas {
        bool ok = false;
        std::map<std::string, SpriteRect> sprites;
    };
    struct Stage {
        int id = 0;
        std::string picture;
        int story = 0, order = 0;
    };

    void CheckDatabase();
    const Atlas& LoadAtlas(const std::string& stem);
    void CheckStage(const Stage& stage);
    void CheckItems();
    void CheckEndless();
    void CheckThemes();
    void CheckSounds();
    // Reports every name of `names` that the atlas lacks.
    void NeedSprites(const std::string& stem, const std::vector<std::string>& names);
    void Problem(std::string text) { problems_.push_back(std::move(text)); }

    std::filesystem::path dir_;
    std::vector<std::string> problems_;
    std::vector<Stage> stages_;
    std::map<int, std::string> stories_;
    std::map<std::string, Atlas> atlases_;
    int hiddenObjects_ = 0;
    int pages_ = 0;
};

}  // namespace bake
