#pragma once
#include <any>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "framework/Controller.h"

namespace engine {
class Button;
class Image;
class PagedScrollView;
class Text;
}  // namespace engine

namespace qm {

// The mode carousel: one page per game mode, `Endless` starts the endless run from the first
// page, `Leaderboard` opens the endless leaderboard on top. The back key returns to the list
// that opened it.
class ModeSelectController : public Controller {
public:
    static constexpr const char* MODESELECT_SCENE_NAME = "ModeSelect";
    static constexpr const char* STORY_SELECT = "StorySelect";
    static constexpr const char* STAGE_SELECT = "StageSelect";

    struct Parts {
        engine::Text* modeName = nullptr;
        engine::Image* img_nextPage = nullptr;
        engine::Image* img_prevPage = nullptr;
        engine::Color interact{1, 1, 1, 1};
        engine::Color unInteract{1, 1, 1, 0.35f};
        engine::PagedScrollView* scrollSnap = nullptr;
        engine::Text* textGotoMode = nullptr;
        engine::Button* letFind = nullptr;
        engine::Button* leaderboard = nullptr;
        engine::Button* nextPage = nullptr;
        engine::Button* prevPage = nullptr;
    };
    void SetParts(const Parts& parts);

    std::string SceneName() const override { return MODESELECT_SCENE_NAME; }
    // Remembers the story or stage list that opened the screen, from its scene name (a
    // std::string) as data.
    void OnActive(const std::any& data) override;
    void OnKeyBack() override;
    void PageChange(int page);
    void ClickLetFind();
    void LetFind();
    void OnClickLeaderBoard();

    int currentPage() const { return currentPage_; }
    int numberPage() const { return numberPage_; }
    // The scene the back key returns to.
    const std::string& returnScene() const { return returnScene_; }

    void Start() override;

private:
    void Localise(engine::Text* text, const std::string& key);

    engine::Ref<engine::Text> modeName_, textGotoMode_;
    engine::Ref<engine::Image> next_, prev_;
    engine::Color interact_, unInteract_;
    engine::Ref<engine::PagedScrollView> scrollSnap_;
    engine::Ref<engine::Button> letFind_, leaderboard_, nextButton_, prevButton_;
    std::vector<engine::ScopedConnection> connections_;
    std::string returnScene_ = STORY_SELECT;
    int currentPage_ = 0;
    int numberPage_ = 1;
    bool leaving_ = false;
};

}  // namespace qm
