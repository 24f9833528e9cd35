#include "app/LeaderBoardPreview.h"

#include "app/DevSceneEntry.h"
#include "endless/EndlessLeaderBoardControl.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/Controller.h"
#include "framework/Manager.h"
#include "framework/SceneDefaultAnimation.h"
#include "framework/samples/SampleUi.h"
#include "services/ThemeManager.h"
#include "services/ThemePaths.h"

namespace qm::app {

namespace {

constexpr const char* kBackdropScene = "DLeaderboardBackdrop";

// Opens the leaderboard once it is itself on screen: a screen added while the full screen
// below is still loading would be replaced by it.
class BackdropController : public Controller {
  public:
    std::string SceneName() const override { return kBackdropScene; }
    void OnShown() override {
        if (opened_) return;
        opened_ = true;
        Manager::Add(EndlessLeaderBoardControl::LEADERBOARD_SCENE_NAME);
    }

  private:
    bool opened_ = false;
};

void BuildBackdrop(engine::Scene& /*scene*/) {
    auto* root = engine::GameObject::Create(kBackdropScene);
    auto* controller = root->AddComponent<BackdropController>();
    controller->FullScreen = true;
    engine::Canvas* canvas = samples::AddScreenCanvas(*root);
    controller->SetCanvas(canvas);
    engine::Image* art = samples::AddStretchedPanel(canvas->gameObject(), "Art", samples::palette::kSelect);
    const std::string splash = ThemePaths::SplashBackground(ThemeManager::CurrentThemeName());
    auto& resources = engine::Engine::Current().resources();
    if (resources.Exists(splash + ".png"))
        if (auto sprite = resources.LoadSprite(splash)) {
            art->SetSprite(sprite);
            art->SetColor(engine::Color::White());
        }
    auto* animation = art->gameObject().AddComponent<SceneDefaultAnimation>();
    animation->SetController(controller);
    controller->Animation = animation;
}

}  // namespace

void RegisterLeaderBoardPreview(engine::Engine& engine) {
    engine.scenes().RegisterBuilder("DLeaderboard", [](engine::Scene&) {
        engine::GameObject::Create("DLeaderboard")->AddComponent<DevSceneEntry>()->open = [] {
            Manager::Load(kBackdropScene);
        };
    });
    engine.scenes().RegisterBuilder(kBackdropScene, BuildBackdrop);
}

}  // namespace qm::app
