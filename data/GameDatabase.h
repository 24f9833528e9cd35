#pragma once
#include <memory>

#include "data/DataService.h"
#include "engine/core/Component.h"

namespace engine {
class Templates;
}

namespace qm {

// The persistent owner of the content database connection. One instance lives for the
// application; a duplicate destroys its own object. The state sits in one place that a new
// engine (or ResetForTests) replaces.
class GameDatabase : public engine::Component {
public:
    static constexpr const char* databaseName = "database.db";
    // The scene-object template the instance is made from.
    static constexpr const char* kTemplatePath = "GameDatabase";

    // The live instance, made from the template on first use.
    static GameDatabase* Instance();
    // The connection, opened (and the database installed) on first use.
    static DataService& Service();
    // Editor tooling only: a separate connection on the same file ("Do not call this in play
    // mode" is logged while the game runs).
    static std::unique_ptr<DataService> GetDataServiceInEditMode();
    // Registers the default template (an object carrying only this component).
    static void RegisterTemplate(engine::Templates& templates);
    static void ResetForTests();

    void Awake() override;
    void OnApplicationQuit() override;

private:
    static void InitService();
};

}  // namespace qm
