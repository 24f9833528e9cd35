/*
 * Serves translation rows from a single registered component that owns the database service. Awake
 * claims the instance slot and creates the service, lookups and inserts go through that service's
 * connection, and quitting closes it. Until Awake has run, or when no connection can be had, calls
 * log an error and do nothing more.
 */
#include "services/LocalizationTool/SQLDataManager.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/Templates.h"

namespace qm::localization {

namespace {
engine::Ref<SQLDataManager>& InstanceSlot() {
    static engine::Ref<SQLDataManager> slot;
    return slot;
}
}  // namespace

SQLDataManager* SQLDataManager::instance() { return InstanceSlot().get(); }
void SQLDataManager::ResetForTests() { InstanceSlot().reset(); }

void SQLDataManager::RegisterTemplate(engine::Templates& templates) {
    templates.Register(kTemplatePath, [](engine::GameObject* parent) {
        auto* go = engine::GameObject::Create("LocalizeDataManager", parent);
        go->AddComponent<SQLDataManager>();
        return go;
    });
}

void SQLDataManager::Awake() {
    if (SQLDataManager* existing = instance(); existing && existing != this) {
        // A duplicate is destroyed before it gets a service, so the first instance keeps the slot.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    InstanceSlot() = this;
    gameObject().MarkPersistent();
    service_ = std::make_unique<DataService>(databaseName, *this);
}

void SQLDataManager::OnDestroy() {
    // A destroyed duplicate also gets here, and it must not clear the slot that belongs to the
    // live instance.
    if (instance() == this) InstanceSlot().reset();
}

void SQLDataManager::OnApplicationQuit() {
    if (service_) service_->CloseConnection();
}

std::optional<LocalizeData> SQLDataManager::GetLocalizeData(const std::string& key) {
    LocalizeConnection* connection = service_ ? service_->Connection() : nullptr;
    if (!connection) {
        engine::Log::Error("ServiceSQLConnection is not ready yet.");
        return std::nullopt;
    }
    return connection->Find(key);
}

void SQLDataManager::AddLocalizeData(const LocalizeData& row) {
    LocalizeConnection* connection = service_ ? service_->Connection() : nullptr;
    if (!connection) {
        engine::Log::Error("ServiceSQLConnection is not ready yet.");
        return;
    }
    // The result is dropped, so callers learn of a failed insert only through the log.
    connection->Insert(row);
}

std::unique_ptr<DataService> SQLDataManager::GetDataServiceInEditMode() {
    // Logs but does not stop: the caller still receives a service of its own, and service_ is left
    // alone.
    if (engine::Engine::Current().application().isPlaying()) engine::Log::Error("Do not call this in play mode");
    return std::make_unique<DataService>(databaseName, *this);
}

}  // namespace qm::localization
