/*
 * Keeps one database component and one shared connection for the current engine, both in a state
 * object held by that engine. Instance() finds the component or makes it from the template,
 * Awake() registers whichever copy comes first, and Service() makes the connection when it is
 * first asked for. The registered instance closes that connection when the application quits.
 */
#include "data/GameDatabase.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/Templates.h"

namespace qm {

namespace {

struct GameDatabaseState {
    engine::Ref<GameDatabase> instance;
    std::unique_ptr<DataService> service;
};

// Made on first use for the current engine, and gone with it.
GameDatabaseState& EngineState() { return engine::Engine::Current().context<GameDatabaseState>(); }

// Climbs to the topmost ancestor, since the persistent mark goes on the root; an object without a
// parent is its own root.
engine::GameObject& RootOf(engine::GameObject& object) {
    engine::GameObject* root = &object;
    while (root->parent()) root = root->parent();
    return *root;
}

}  // namespace

void GameDatabase::RegisterTemplate(engine::Templates& templates) {
    templates.Register(kTemplatePath, [](engine::GameObject* parent) {
        auto* object = engine::GameObject::Create("GameDatabase", parent);
        object->AddComponent<GameDatabase>();
        return object;
    });
}

GameDatabase* GameDatabase::Instance() {
    GameDatabaseState& state = EngineState();
    // An instance already marked for destruction counts as absent, so callers are not handed an
    // object that is about to go.
    if (auto* live = state.instance.get(); live && !live->IsDestroyRequested()) return live;
    engine::Templates& templates = engine::Engine::Current().templates();
    // A template registered earlier under this path takes precedence; the default one only fills
    // the gap.
    if (!templates.Has(kTemplatePath)) RegisterTemplate(templates);
    engine::GameObject* made = templates.Instantiate(kTemplatePath);
    GameDatabase* database = made ? made->GetComponent<GameDatabase>() : nullptr;
    if (!database) {
        engine::Log::Error("Template \"{}\" carries no GameDatabase", kTemplatePath);
        if (made) engine::GameObject::Destroy(made);
        return nullptr;
    }
    // Awake registers it; an inactive template would not have woken yet.
    if (!state.instance) {
        state.instance = database;
        RootOf(database->gameObject()).MarkPersistent();
    }
    return state.instance.get();
}

// The result of Instance() is not needed here: the connection depends only on the static
// databaseName, so it is made even if no component could be created.
DataService& GameDatabase::Service() {
    Instance();
    GameDatabaseState& state = EngineState();
    if (!state.service) InitService();
    return *state.service;
}

void GameDatabase::InitService() { EngineState().service = std::make_unique<DataService>(databaseName); }

// In play mode this logs the error but still returns a connection. The caller owns it, and it
// never enters the shared state.
std::unique_ptr<DataService> GameDatabase::GetDataServiceInEditMode() {
    if (engine::Engine::Current().application().isPlaying()) engine::Log::Error("Do not call this in play mode");
    return std::make_unique<DataService>(databaseName);
}

void GameDatabase::ResetForTests() { engine::Engine::ResetCurrentContext<GameDatabaseState>(); }

void GameDatabase::Awake() {
    GameDatabaseState& state = EngineState();
    GameDatabase* live = state.instance.get();
    if (!live || live->IsDestroyRequested()) {
        state.instance = this;
    } else if (live != this) {
        // The whole object goes, not just this component, and the registered instance stays as it
        // was.
        engine::GameObject::Destroy(&gameObject());
    }
    RootOf(gameObject()).MarkPersistent();
}

void GameDatabase::OnApplicationQuit() {
    // Asks for an existing state only, as there is nothing to close without one. A duplicate stops
    // here too, so it cannot close the connection of the registered instance.
    GameDatabaseState* state = engine::Engine::CurrentContextOrNull<GameDatabaseState>();
    if (!state || state->instance.get() != this || !state->service) return;
    state->service->CloseConnection();
}

}  // namespace qm
