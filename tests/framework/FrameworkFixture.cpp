/*
 * Builds small probe screens in a headless engine and drives the framework's Manager until it
 * comes to rest. Each scene builder hands the fixture's journal to its ProbeController, which
 * appends every lifecycle call it gets, and tests read the result back through Calls and Find. The
 * settle helpers make one request, then run frames until the manager's state and its stack agree
 * with it. Their ASSERT ends only the helper itself, so after a timeout the test is marked failed
 * but its body goes on.
 */
#include "tests/framework/FrameworkFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTemplates.h"

namespace qm::testing {

void ProbeController::OnActive(const std::any& data) {
    std::string text;
    // The pointer form of any_cast yields null for empty data or another type, so such a call is
    // journalled as "OnActive()" instead of throwing. A bare string literal counts as another
    // type, hence std::string("x") at the callers.
    if (const auto* s = std::any_cast<std::string>(&data)) text = *s;
    Record("OnActive(" + text + ")");
}

void ProbeController::Record(const std::string& what) {
    journal_.push_back(
        {sceneName_ + "." + what, engine::Engine::Current().time().realtimeSinceStartup()});
}

void FrameworkTest::SetUp() {
    HeadlessTest::SetUp();
    Manager::ResetForTests();
    RegisterFrameworkTemplates(engine());
    using Type = SceneDefaultAnimation::AnimationType;
    RegisterScreen("A", {.type = Type::None});
    RegisterScreen("B", {.type = Type::None});
    RegisterScreen("P", {});
    RegisterScreen("F", {.fullScreen = true});
    RegisterScreen("Fade", {.type = Type::Fade});
    RegisterScreen("L", {});
    RegisterScreen("Bare", {.controller = false});
    RegisterScreen("NoAnim", {.animation = false});
}

void FrameworkTest::TearDown() {
    Manager::ResetForTests();
    HeadlessTest::TearDown();
}

void FrameworkTest::RegisterScreen(const std::string& name, ScreenRecipe recipe) {
    // The builder runs later, when the scene is loaded, so name and recipe are captured by copy.
    // The journal is reached through this, which ties the builder to the fixture's lifetime.
    engine().scenes().RegisterBuilder(name, [this, name, recipe](engine::Scene&) {
        auto* root = engine::GameObject::Create(name);
        ProbeController* controller = nullptr;
        if (recipe.controller) {
            controller = root->AddComponent<ProbeController>(name, journal_);
            controller->FullScreen = recipe.fullScreen;
        }
        auto* canvasObject = engine::GameObject::Create("Canvas", root);
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>()->SetRenderMode(
            engine::RenderMode::ScreenSpaceCamera);
        auto* panel = engine::GameObject::Create("Panel", canvasObject);
        panel->AddComponent<engine::RectTransform>()->Stretch();
        panel->AddComponent<engine::Image>();
        // The animation reports to a controller, so a recipe without one gets no animation even
        // though the flag defaults to true.
        if (controller && recipe.animation) {
            auto* animation = panel->AddComponent<SceneDefaultAnimation>();
            animation->m_AnimationType = recipe.type;
            animation->SetController(controller);
            controller->Animation = animation;
        }
    });
}

bool FrameworkTest::Settled() {
    ManagerObject* object = Manager::Object();
    return object && object->GetState() == ManagerObject::State::SHIELD_OFF &&
           engine().scenes().PendingCount() == 0;
}

void FrameworkTest::LoadAndSettle(const std::string& name, std::any data) {
    Manager::Load(name, std::move(data));
    ASSERT_TRUE(RunUntil([&] {
        Controller* main = Manager::MainController();
        // Without the name check, an earlier main screen that is still settled could end the wait
        // before the new one is in.
        return Settled() && main && main->SceneName() == name;
    }));
}

void FrameworkTest::AddAndSettle(const std::string& name, std::any data) {
    // Read before the request, as the wait is for a change: one screen on the stack must become
    // two.
    const int before = Manager::stackCount();
    Manager::Add(name, std::move(data));
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == before + 1; }));
}

void FrameworkTest::CloseAndSettle() {
    const int before = Manager::stackCount();
    Manager::Close();
    ASSERT_TRUE(RunUntil([&] { return Settled() && Manager::stackCount() == before - 1; }));
}

std::vector<std::string> FrameworkTest::Calls() const {
    std::vector<std::string> out;
    for (auto& c : journal_) out.push_back(c.what);
    return out;
}

// Gives the first match. The pointer goes stale once the journal grows or is cleared.
const Call* FrameworkTest::Find(const std::string& what) const {
    for (auto& c : journal_)
        if (c.what == what) return &c;
    return nullptr;
}

}  // namespace qm::testing
