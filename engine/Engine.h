#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/EngineConfig.h"
#include "engine/core/Context.h"
#include "engine/core/Event.h"
#include "engine/core/LiveInstance.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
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
// them in a fixed order each frame. It holds no game logic. The newest live engine is current.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();
    // Tells this engine from any other, even one made later at the same address.
    uint64_t generation() const { return live_.generation(); }

    // One frame: time and scene loads, input, gestures, Start/Update, tasks, tweens,
    // LateUpdate, destroys, audio, drawing (none while the application is paused).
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

    // Per-engine state of the game's static stores, one value per type, made on first use and
    // destroyed with the engine (after its scenes, before its facilities).
    template <typename T>
    T& context() { return context_.Get<T>(); }
    Context& context() { return context_; }
    // The current engine's value of T if both exist, else null; never makes one.
    template <typename T>
    static T* CurrentContextOrNull() {
        Engine* current = CurrentOrNull();
        return current ? current->context_.Find<T>() : nullptr;
    }
    // Throws away the current engine's value of T, if any: what a store's ResetForTests does.
    template <typename T>
    static void ResetCurrentContext() {
        if (Engine* current = CurrentOrNull()) current->context_.Erase<T>();
    }

    // The generator behind every random choice, seeded from the configuration's seed.
    Random& random() { return random_; }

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
    // After the resources it sweeps, so that it is cut before they go.
    ScopedConnection releaseUnusedOnUnload_;
    ScopedConnection trimPoolOnLoad_;
    bool trimPoolAfterFrame_ = false;
    Random random_;
    Context context_;
    LiveInstance<Engine> live_{this};
};

}  // namespace engine
