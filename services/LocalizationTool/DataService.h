#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/LocalizationTool/LocalizeConnection.h"

namespace engine {
class Component;
}

namespace qm::localization {

// Installs the packed localisation database in the data folder when the application version
// changed or the local copy is missing or damaged, then opens it. The package is read off the
// main thread; the install waits for it between frames within a fixed budget.
class DataService {
public:
    static constexpr const char* kVersionKey = "LocalizationToolDatabaseVersion";
    static constexpr double kInstallBudgetSeconds = 10.0;
    static constexpr double kWaitStepSeconds = 0.05;
    // The texts of eighteen languages fit in a few megabytes; anything far larger is not ours.
    static constexpr size_t kMaxPackageBytes = size_t{64} << 20;

    // Reads a whole packed file; nothing when it cannot.
    using PackageReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

    struct InstallOptions {
        PackageReader reader;  // empty: DataService::ReadFile
        double budgetSeconds = kInstallBudgetSeconds;
    };

    // The install task runs on `taskOwner`; it ends quietly if the service goes first.
    DataService(std::string databaseName, engine::Component& taskOwner);
    DataService(std::string databaseName, engine::Component& taskOwner, InstallOptions options);
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    // The open connection, or null while installing or after a failed install.
    LocalizeConnection* Connection() const;
    bool UpdateData(const LocalizeData& row);
    void CloseConnection();
    bool installing() const;
    const std::string& targetPath() const;

    static std::optional<std::vector<uint8_t>> ReadFile(const std::string& path);

    // What the install task shares with the service; it outlives a service destroyed mid-install.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace qm::localization
