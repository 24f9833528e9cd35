/*
 * Copies the database packed with the app into the persistent data folder, where it can be opened
 * as a file. InstallIfNeeded compares the version stored in the preferences with the running app's
 * version and calls Install when they differ or the file is missing. Install replaces the whole
 * file, including rows changed since the last copy, and stores the version last. The database must
 * not be open meanwhile.
 */
#include "data/DatabaseInstaller.h"

#include <filesystem>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"

namespace qm {

namespace fs = std::filesystem;

DatabaseInstaller::DatabaseInstaller(std::string databaseName) : databaseName_(std::move(databaseName)) {}

std::string DatabaseInstaller::TargetPath() const {
    return engine::Engine::Current().paths().PersistentData() + "/" + databaseName_;
}

bool DatabaseInstaller::InstallIfNeeded() {
    engine::Engine& engine = engine::Engine::Current();
    const std::string stored = engine.prefs().GetString(PREF_EXIST_DATABASE_VERSION_CODE, "");
    const std::string& app = engine.application().version();
    // Any difference counts, so going back to an older app version also installs again.
    const bool update = stored != app;
    engine::Log::Info("database:{0} app:{1} update:{2}", stored, app, update);
    // Done before the early return, so leftovers go even when no install is needed.
    if (engine::Files::RemoveStaleTemp(TargetPath()))
        engine::Log::Info("Removed a half-written copy of {} left by an interrupted install", databaseName_);
    std::error_code ec;
    // With an error code, exists does not throw; a failed check counts as missing and leads to an
    // install.
    if (!update && fs::exists(TargetPath(), ec)) return true;
    engine::Log::Info("Database not in Persistent path");
    return Install();
}

bool DatabaseInstaller::Install() {
    engine::Engine& engine = engine::Engine::Current();
    // The packed copy is checked and loaded before anything in the data folder is touched, so a
    // bad package leaves the local database as it was.
    if (!engine.resources().Exists(databaseName_)) {
        engine::Log::Error("The packed content database \"{}\" is missing from {}", databaseName_,
                           engine.paths().Package());
        return false;
    }
    const std::vector<uint8_t> bytes = engine.resources().LoadBytes(databaseName_);
    if (bytes.empty()) {
        engine::Log::Error("The packed content database \"{}\" could not be read", databaseName_);
        return false;
    }
    const std::string target = TargetPath();
    // A journal left by the old copy would be rolled back into the new file.
    std::error_code ec;
    // Removing a file that does not exist is no error, and other failures are ignored.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(target + suffix, ec);
    std::string why;
    if (!engine::Files::WriteFileAtomic(
            target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why)) {
        engine::Log::Error("The content database cannot be installed: {}", why);
        return false;
    }
    // Recorded only after the file is written: if an upgrade is interrupted earlier, the versions
    // still differ and the next start installs again.
    engine.prefs().SetString(PREF_EXIST_DATABASE_VERSION_CODE, engine.application().version());
    engine.prefs().Save();
    engine::Log::Info("Database written");
    return true;
}

}  // namespace qm
