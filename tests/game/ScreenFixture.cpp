/*
 * Runs the screen framework with stub screens and a fake ad network, so that navigation can be
 * tested without the real scenes. Stubs append their name and a short form of their opening data
 * to a journal that the ad network also receives, which lets tests compare the order of events.
 * Set-up registers the templates and scene builders first and then loads the base screen.
 * Navigation spans several frames, so the helpers wait until the framework has settled before they
 * return.
 */
#include "tests/game/ScreenFixture.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/ShowAdOnAppResume.h"
#include "data/StoryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Controller.h"
#include "framework/FrameworkTemplates.h"
#include "framework/ManagerObject.h"
#include "framework/SceneDefaultAnimation.h"
#include "game/GameFindSceneData.h"
#include "game/ShopWinScenes.h"
#include "menus/PopupData.h"
#include "menus/PopupScenes.h"

namespace qm::testing {

namespace {

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so the types can
// be tried in turn. The text starts with a space to follow the screen's name: a StoryData with id
// 3 opened on StageSelect is noted as "StageSelect 3", and empty or other data adds nothing.
std::string Describe(const std::any& data) {
    if (const auto* game = std::any_cast<GameFindSceneData>(&data)) return " " + game->stageData.GetLogKey();
    if (const auto* story = std::any_cast<StoryData>(&data)) return " " + std::to_string(story->id);
    if (const auto* popup = std::any_cast<PopupData>(&data)) return " " + popup->text();
    return "";
}

// A screen that notes the data it was opened with.
class StubScreen : public Controller {
public:
    // Keeps a reference to the journal, which must outlive the screen.
    StubScreen(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    std::string SceneName() const override { return name_; }
    void OnActive(const std::any& data) override { journal_.push_back(name_ + Describe(data)); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// Builds the least a screen needs: a controller on the root, a canvas below it and a stretched
// panel with the default animation. A popup differs only in its fullScreen flag.
void BuildStub(const std::string& name, bool fullScreen, std::vector<std::string>& journal) {
    auto* root = engine::GameObject::Create(name);
    auto* controller = root->AddComponent<StubScreen>(name, journal);
    controller->FullScreen = fullScreen;
    auto* canvas = engine::GameObject::Create("Canvas", root);
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    controller->SetCanvas(canvas->GetComponent<engine::Canvas>());
    auto* panel = engine::GameObject::Create("Panel", canvas);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    panel->AddComponent<engine::Image>()->SetColor({0.2f, 0.3f, 0.4f, 1});
    auto* animation = panel->AddComponent<SceneDefaultAnimation>();
    // The link goes both ways: the animation needs its controller, and the controller needs the
    // animation to play.
    animation->SetController(controller);
    controller->Animation = animation;
}

}  // namespace

// The managers are static, so they're reset before anything registers with them. The base screen
// is loaded last because it needs its builder in place.
void ScreenTest::SetUp() {
    PlayTest::SetUp();
    Manager::ResetForTests();
    AdsManager::ResetForTests();
    ShowAdOnAppResume::ResetForTests();
    CustomMediation::ResetForTests();
    // Registered before Initialize, so that the manager gets the fake under the template name it
    // looks up. network_ is set only when the template is built.
    engine().templates().Register(AdsManager::kAdmobTemplate, [this](engine::GameObject* parent) {
        auto* object = engine::GameObject::Create("GoogleAdmob", parent);
        network_ = object->AddComponent<FakeAdNetwork>(AD_NETWORK::GoogleAdmob, journal_);
        return object;
    });
    AdsManager::Instance().Initialize();
    RegisterFrameworkTemplates(engine());
    RegisterPopupScenes(engine());
    RegisterShopWinScenes(engine());
    // The name is captured by value; it points to a string literal, so it stays valid after the
    // loop when the builder runs.
    for (const char* name : {"Base", "GameFind", "StageSelect", "StorySelect"})
        engine().scenes().RegisterBuilder(name, [this, name](engine::Scene&) { BuildStub(name, true, journal_); });
    engine().scenes().RegisterBuilder("RatePopup", [this](engine::Scene&) { BuildStub("RatePopup", false, journal_); });
    ReloadBase();
}

// Screen and ad state is dropped while the engine fixture below is still up.
void ScreenTest::TearDown() {
    Manager::ResetForTests();
    AdsManager::ResetForTests();
    ShowAdOnAppResume::ResetForTests();
    PlayTest::TearDown();
}

// Remembers the old main controller, because a settled framework with one screen would otherwise
// describe the state before the load too. Waiting for a different controller proves that the new
// base has arrived.
void ScreenTest::ReloadBase() {
    Controller* before = Manager::MainController();
    Manager::Load("Base");
    ASSERT_TRUE(RunUntil([&] {
        return Settled() && Manager::MainController() && Manager::MainController() != before &&
               Manager::stackCount() == 1;
    }));
}

// False until the manager's object exists. The shield has to be off and no scene may be pending,
// as either one means a transition is still under way.
bool ScreenTest::Settled() {
    ManagerObject* object = Manager::Object();
    return object && object->GetState() == ManagerObject::State::SHIELD_OFF && engine().scenes().PendingCount() == 0;
}

// Taps through the input path at the button's centre, so a button covered by something else
// doesn't get the click. A failed assertion leaves only this helper, not the calling test.
void ScreenTest::TapOn(const engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name();
    const engine::Vec2 at = button->gameObject().GetComponent<engine::RectTransform>()->ScreenCenterTopLeft();
    Tap(at.x, at.y);
}

// Searches the top screen alone, so a button of the same name on a screen below isn't returned.
// The first match wins, and null means no screen or no such button.
engine::Button* ScreenTest::FindButton(const std::string& name) {
    Controller* top = Manager::TopController();
    if (!top) return nullptr;
    for (auto* button : top->gameObject().GetComponentsInChildren<engine::Button>(false))
        if (button->gameObject().name() == name) return button;
    return nullptr;
}

// Compares whole entries, data included. Old entries stay in the journal, so waiting for one that
// was noted before succeeds at once.
bool ScreenTest::Noted(const std::string& entry) const {
    return std::find(journal_.begin(), journal_.end(), entry) != journal_.end();
}

bool ScreenTest::RunUntilNoted(const std::string& entry, int maxFrames) {
    return RunUntil([&] { return Noted(entry); }, maxFrames);
}

// The count is taken before closing, and the wait asks for exactly one screen fewer, so it can't
// end on the settled state from before the close.
void ScreenTest::CloseTop() {
    const int before = Manager::stackCount();
    Manager::Close();
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == before - 1; }));
}

}  // namespace qm::testing
