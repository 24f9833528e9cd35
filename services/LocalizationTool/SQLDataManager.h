#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "services/LocalizationTool/DataService.h"
#include "services/LocalizationTool/ILocalizeDataManager.h"

namespace engine {
class Templates;
}

namespace qm::localization {

// The SQLite back end of the localisation lookups: one per process, on a persistent object.
class SQLDataManager : public engine::Component, public ILocalizeDataManager {
public:
    static constexpr const char* databaseName = "localize.db";
    static constexpr const char* kTemplatePath = "LocalizeDataManager";

    // The registered instance, or null.
    static SQLDataManager* instance();
    static void ResetForTests();
    // Registers the "LocalizeDataManager" template: an object carrying this component.
    static void RegisterTemplate(engine::Templates& templates);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    std::optional<LocalizeData> GetLocalizeData(const std::string& key) override;
    void AddLocalizeData(const LocalizeData& row) override;
    // Content tooling only; the game always runs, so this logs and still gives a separate service.
    std::unique_ptr<DataService> GetDataServiceInEditMode();

    DataService* dataService() const { return service_.get(); }

private:
    std::unique_ptr<DataService> service_;
};

}  // namespace qm::localization
