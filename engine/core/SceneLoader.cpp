/*
 * Queues scene loads and unloads and carries them out together when ProcessPending runs. A load
 * creates an empty scene, makes it active, lets the registered builder fill it and then raises
 * sceneLoaded; an unload destroys the roots, raises sceneUnloaded and drops the scene. The
 * persistent scene is kept apart from the list of ordinary scenes, so a Single load does not touch
 * it.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {
    // Handle 0 is reserved for this scene; the others count up from 1.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    persistent_->loaded_ = true;
    // Objects made before any load go to an untitled scene, as in a fresh engine.
    auto untitled = std::make_unique<Scene>("Untitled", nextHandle_++);
    untitled->loaded_ = true;
    active_ = untitled.get();
    scenes_.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::HasBuilder(const std::string& name) const { return builders_.count(name) > 0; }

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasBuilder(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it is not registered", name);
        return false;
    }
    pending_.push_back({Pending::Kind::Load, name, mode, 0});
    return true;
}

void SceneManager::UnloadSceneAsync(SceneHandle handle) {
    // Handle 0 passes this check, since Find knows the persistent scene, but ProcessPending then
    // skips it.
    if (!Find(handle)) {
        Log::Warning("UnloadSceneAsync: no loaded scene with handle {}", handle);
        return;
    }
    pending_.push_back({Pending::Kind::Unload, {}, LoadSceneMode::Single, handle});
}

Scene* SceneManager::Find(SceneHandle handle) const {
    if (handle == 0) return persistent_.get();
    for (auto& s : scenes_)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

Scene* SceneManager::FindByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Creates an untitled scene when none is active, for example after UnloadAll, so callers get a
// valid reference.
Scene& SceneManager::ActiveScene() {
    if (!active_) {
        auto untitled = std::make_unique<Scene>("Untitled", nextHandle_++);
        untitled->loaded_ = true;
        active_ = untitled.get();
        scenes_.push_back(std::move(untitled));
    }
    return *active_;
}

void SceneManager::SetActiveScene(Scene& scene) { active_ = &scene; }

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

void SceneManager::ProcessPending() {
    // The queue is moved out first: builders and listeners may request more scenes while this loop
    // runs, and those requests wait for the next call instead of growing the vector being walked.
    auto work = std::move(pending_);
    pending_.clear();
    // An unload looks its handle up again here, because an earlier item in the batch may already
    // have removed that scene.
    for (auto& p : work) {
        if (p.kind == Pending::Kind::Load) {
            DoLoad(p);
        } else if (Scene* s = Find(p.handle); s && s != persistent_.get()) {
            DoUnload(*s);
        }
    }
}

void SceneManager::DoUnload(Scene& scene) {
    // Destroy roots last-first so that later objects, which may point at earlier ones, go first.
    while (!scene.roots_.empty()) world_.DestroyNow(scene.roots_.back().get());
    scene.loaded_ = false;
    // Listeners still receive a live Scene, though without roots. Guarded keeps a throwing
    // listener from skipping the removal below.
    Guarded("sceneUnloaded", [&] { sceneUnloaded.Invoke(scene); });
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (active_ == &scene) active_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    // The oldest remaining scene takes over when the active one goes.
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

void SceneManager::DoLoad(const Pending& p) {
    if (p.mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) DoUnload(*scenes_.back());
    }
    auto scene = std::make_unique<Scene>(p.name, nextHandle_++);
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    Scene* previousActive = active_;
    // The new scene is active while its builder runs, so objects created without a parent become
    // its roots.
    active_ = raw;
    {
        World::AwakeBatch batch(world_);
        // If the builder throws, the error is logged and the scene stays with whatever was built
        // so far; it is still marked loaded and announced.
        Guarded("scene builder " + p.name, [&] { builders_[p.name](*raw); });
    }
    raw->loaded_ = true;
    // Additive loads leave the active scene where it was, as engines usually do.
    if (p.mode == LoadSceneMode::Additive && previousActive) active_ = previousActive;
    Guarded("sceneLoaded", [&] { sceneLoaded.Invoke(*raw, p.mode); });
}

void SceneManager::UnloadAll() {
    // Queued requests are dropped so that they do not bring scenes back later.
    pending_.clear();
    while (!scenes_.empty()) DoUnload(*scenes_.back());
    while (!persistent_->roots_.empty()) world_.DestroyNow(persistent_->roots_.back().get());
    active_ = nullptr;
}

}  // namespace engine
