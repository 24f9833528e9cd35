#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/EngineConfig.h"
#include "engine/core/World.h"

namespace engine {

class Input;
class Gestures;
class Physics2D;
class TweenRunner;
class AudioSystem;
class Renderer;
class RenderPipeline;
class Prefs;
class Paths;
class Resources;
class Templates;
class Device;
class Application;


// The composition root: owns the world and one instance of every engine facility and runs
// them in a fixed order each frame. It holds no game logic. The newest engine is current.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame: time and scene loads, input, gestures, Start/Update, tasks, tweens,
    // LateUpdate, destroys, audio, drawing.
    void Step();
    void Step(double realDelta);

    const EngineConfig& config() const { return config_; }
    World& world() { return world_; }
    Time& time() { return world_.time(); }
    SceneManager& scenes() { return world_.scenes(); }
    Input& input() { return *input_; }
    Gestures& gestures() { return *gestures_; }
    Physics2D& physics() { return *physics_; }
    TweenRunner& tweens() { return *tweens_; }
    AudioSystem& audio() { return *audio_; }
    Renderer& renderer() { return *renderer_; }
    RenderPipeline& pipeline() { return *pipeline_; }
    Prefs& prefs() { return *prefs_; }
    Paths& paths() { return *paths_; }
    Resources& resources() { return *resources_; }
    Templates& templates() { return *templates_; }
    Device& device() { return *device_; }
    Application& application() { return *application_; }

    void SetClock(std::unique_ptr<Clock> clock);
    bool renderingEnabled() const { return config_.render; }
    void SetRenderingEnabled(bool on) { config_.render = on; }

private:
    EngineConfig config_;
    World world_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Paths> paths_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Templates> templates_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Gestures> gestures_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderPipeline> pipeline_;
    Engine* previous_ = nullptr;
};

}  // namespace engine
