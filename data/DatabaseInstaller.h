#pragma once
#include <string>

namespace qm {

// Puts the packed content database into the data folder: on first use, when the
// application version differs from the one that last installed it, and on request when the
// local copy turned out to be unreadable.
class DatabaseInstaller {
public:
    // The preference holding the application version of the installed copy.
    static constexpr const char* PREF_EXIST_DATABASE_VERSION_CODE = "GameDatabaseVersion";

    explicit DatabaseInstaller(std::string databaseName);

    // "{data folder}/{database name}".
    std::string TargetPath() const;
    // Copies the packed file if the version changed or the file is missing. Returns false
    // only when a copy was needed and failed (the old file, if any, stays).
    bool InstallIfNeeded();
    // Copies the packed file over the local one whatever the versions say.
    bool Install();

private:
    std::string databaseName_;
};

}  // namespace qm
