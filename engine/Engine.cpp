#include "engine/Engine.h"

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Templates.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    if (config_.fixedStep > 0)
        clock_ = std::make_unique<FixedStepClock>(config_.fixedStep);
    else
        clock_ = std::make_unique<SystemClock>();
    Log::SetPrefixSource([this] {
        return fmt::format("[{} {:.3f}]", world_.time().frameCount(), world_.time().time());
    });
    device_ = std::make_unique<Device>(config_);
    application_ = std::make_unique<Application>(world_);
    paths_ = std::make_unique<Paths>(config_);
    device_->SetDataFolder(paths_->PersistentData());
    prefs_ = std::make_unique<Prefs>(paths_->PersistentData() + "/prefs.json");
    resources_ = std::make_unique<Resources>(*paths_);
    templates_ = std::make_unique<Templates>();
    input_ = std::make_unique<Input>(*device_);
    gestures_ = std::make_unique<Gestures>(*input_, world_);
    physics_ = std::make_unique<Physics2D>();
    tweens_ = std::make_unique<TweenRunner>(world_.time());
    audio_ = std::make_unique<AudioSystem>(config_.audio);
    renderer_ = CreateRenderer(config_);
    pipeline_ = std::make_unique<RenderPipeline>(world_, *renderer_, *device_);
    // A screen's pictures (a story atlas is about 100 MB decoded) go with the last screen that
    // used them, before the next scene is built.
    releaseUnusedOnUnload_ = world_.scenes().sceneUnloaded.Connect([this](Scene&) { resources_->ReleaseUnused(); });
    // Their memory waits in the renderer's pool for the next screen's pages, which load as it
    // starts; what that first frame did not take back goes to the system after it.
    trimPoolOnLoad_ = world_.scenes().sceneLoaded.Connect([this](Scene&, LoadSceneMode mode) {
        if (mode == LoadSceneMode::Single) trimPoolAfterFrame_ = true;
    });
}

Engine::~Engine() {
    // Scene objects go first: their destroy hooks may still use the facilities.
    world_.tasks().Clear();
    world_.scenes().UnloadAll();
    context_.Clear();
    pipeline_.reset();
    renderer_.reset();
    Log::SetPrefixSource(nullptr);
}

Engine& Engine::Current() {
    Engine* current = CurrentOrNull();
    if (!current) throw std::logic_error("no engine exists");
    return *current;
}

Engine* Engine::CurrentOrNull() { return LiveInstance<Engine>::Newest(); }

void Engine::SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

void Engine::Step() { Step(clock_->NextDelta()); }

void Engine::Step(double realDelta) {
    world_.BeginFrame(realDelta);
    input_->BeginFrame();
    gestures_->Update();
    world_.RunStarts();
    world_.RunUpdates();
    world_.RunTasks();
    tweens_->Update();
    world_.RunLateUpdates();
    world_.FlushDestroys();
    audio_->Update();
    // In the background there is no screen to draw to.
    if (config_.render && !application_->isPaused()) pipeline_->Render();
    input_->EndFrame();
    if (trimPoolAfterFrame_) {
        trimPoolAfterFrame_ = false;
        renderer_->pixelPool()->Trim();
    }
}

}  // namespace engine
