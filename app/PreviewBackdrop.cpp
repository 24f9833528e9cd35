/*
 * Builds a developer preview out of two registered scenes, an entry and a backdrop. The entry's
 * open callback asks the caller's function for the screen, puts it in a shared slot and loads the
 * backdrop through the manager. The backdrop's builder reads that slot, and its controller adds
 * the stored screen once the backdrop is shown. The slot therefore has to be filled before the
 * backdrop is built.
 */
#include "app/PreviewBackdrop.h"

#include <memory>

#include "app/DevSceneEntry.h"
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

// Opens the previewed screen once it is itself on screen: a screen added while the full screen
// below is still loading would be replaced by it.
class BackdropController : public Controller {
  public:
    BackdropController(std::string name, std::shared_ptr<PreviewScreen> screen)
        : name_(std::move(name)), screen_(std::move(screen)) {}
    std::string SceneName() const override { return name_; }
    void OnShown() override {
        // The flag is set before the add, so a repeated OnShown does not stack a second copy. With
        // an empty slot the screen is null and the backdrop stays on its own.
        if (opened_ || !screen_) return;
        opened_ = true;
        Manager::Add(screen_->scene, screen_->data);
    }

  private:
    std::string name_;
    std::shared_ptr<PreviewScreen> screen_;
    bool opened_ = false;
};

void BuildBackdrop(const std::string& name, std::shared_ptr<PreviewScreen> screen) {
    auto* root = engine::GameObject::Create(name);
    auto* controller = root->AddComponent<BackdropController>(name, std::move(screen));
    controller->FullScreen = true;
    engine::Canvas* canvas = samples::AddScreenCanvas(*root);
    controller->SetCanvas(canvas);
    engine::Image* art = samples::AddStretchedPanel(canvas->gameObject(), "Art", samples::palette::kSelect);
    const std::string splash = ThemePaths::SplashBackground(ThemeManager::CurrentThemeName());
    auto& resources = engine::Engine::Current().resources();
    // The panel keeps its kSelect colour unless the splash both exists and loads. The check needs
    // the ".png" ending, while LoadSprite takes the path without it.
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

void RegisterPreview(engine::Engine& engine, const std::string& entryScene, std::function<PreviewScreen()> open) {
    const std::string backdrop = entryScene + "Backdrop";
    // What the entry asked for, handed to the backdrop when it is built.
    auto asked = std::make_shared<std::shared_ptr<PreviewScreen>>();
    // Both builders copy the outer pointer, so they share one slot: what the entry writes later is
    // what the backdrop reads.
    engine.scenes().RegisterBuilder(entryScene, [entryScene, backdrop, open, asked](engine::Scene&) {
        engine::GameObject::Create(entryScene)->AddComponent<DevSceneEntry>()->open = [backdrop, open, asked] {
            *asked = std::make_shared<PreviewScreen>(open());
            Manager::Load(backdrop);
        };
    });
    engine.scenes().RegisterBuilder(backdrop, [backdrop, asked](engine::Scene&) { BuildBackdrop(backdrop, *asked); });
}

}  // namespace qm::app
