#include "services/LocalizationTool/DataService.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Prefs.h"

namespace qm::localization {

namespace fs = std::filesystem;
using engine::Log;

struct DataService::State {
    std::string path;
    std::string packagePath;
    std::string appVersion;
    std::unique_ptr<LocalizeConnection> connection;
    bool installing = false;
    bool cancelled = false;
};

namespace {

constexpr const char* kDefaultName = "localize.db";

// A package read the main thread can give up on: the worker keeps the job alive itself.
struct ReadJob {
    std::atomic<bool> done{false};
    std::optional<std::vector<uint8_t>> bytes;
};

std::shared_ptr<ReadJob> StartRead(DataService::PackageReader reader, std::string path) {
    auto job = std::make_shared<ReadJob>();
    // Detached on purpose: a hung read must not hold the main thread past the budget.
    std::thread([job, reader = std::move(reader), path = std::move(path)] {
        try {
            job->bytes = reader(path);
        } catch (...) {
            job->bytes.reset();
        }
        job->done.store(true, std::memory_order_release);
    }).detach();
    return job;
}

bool LooksLikeSqlite(const std::vector<uint8_t>& bytes) {
    static constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
    return bytes.size() >= 100 && std::memcmp(bytes.data(), kHeader, sizeof kHeader) == 0;
}

bool OpenCopy(const std::string& path, std::unique_ptr<LocalizeConnection>& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;  // opening would make an empty one
    auto connection = LocalizeConnection::Open(path);
    if (!connection || !connection->HasLocalizeTable()) return false;
    Log::Info("Final PATH: " + path);
    out = std::move(connection);
    return true;
}

// A file name, never a path: it is joined to the data and package folders.
std::string SafeName(std::string name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
        Log::Error("Localize database: bad database name '{}', using {}", name, kDefaultName);
        return kDefaultName;
    }
    return name;
}

engine::Task Install(std::shared_ptr<DataService::State> s, DataService::PackageReader reader, double budget) {
    auto job = StartRead(std::move(reader), s->packagePath);
    // The read runs on the wall clock, so its budget does too; slow frames must not stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget);
    // Never done within the service's constructor, however quick the read: callers see the
    // same installing state on every machine until a later frame.
    co_await engine::NextFrame{};
    while (!job->done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
        co_await engine::WaitRealtime{DataService::kWaitStepSeconds};
    s->installing = false;
    if (s->cancelled) co_return;

    std::string failure;
    std::string why;
    if (!job->done.load(std::memory_order_acquire))
        failure = "reading the packed copy timed out";
    else if (!job->bytes)
        failure = "cannot read the packed copy " + s->packagePath;
    else if (!LooksLikeSqlite(*job->bytes))
        failure = "the packed copy " + s->packagePath + " is not a database";
    else if (!engine::Files::WriteFileAtomic(
                 s->path, std::string_view(reinterpret_cast<const char*>(job->bytes->data()), job->bytes->size()),
                 &why))
        failure = why;
    if (!failure.empty()) {
        // Half a database is worse than an old one: keep what is there, and leave the version
        // alone so the next start tries again.
        Log::Error("Localize database: {}; keeping the previous copy", failure);
        if (!OpenCopy(s->path, s->connection)) Log::Error("Localize database: no usable copy; texts show their keys");
        co_return;
    }
    auto& prefs = engine::Engine::Current().prefs();
    prefs.SetString(DataService::kVersionKey, s->appVersion);
    prefs.Save();
    Log::Info("Database written");
    if (!OpenCopy(s->path, s->connection)) Log::Error("Localize database: the installed copy {} cannot be read", s->path);
}

}  // namespace

DataService::DataService(std::string databaseName, engine::Component& taskOwner)
    : DataService(std::move(databaseName), taskOwner, InstallOptions{}) {}

DataService::DataService(std::string databaseName, engine::Component& taskOwner, InstallOptions options)
    : state_(std::make_shared<State>()) {
    auto& engine = engine::Engine::Current();
    const std::string name = SafeName(std::move(databaseName));
    state_->path = engine.paths().PersistentData() + "/" + name;
    state_->packagePath = engine.paths().Package() + "/" + name;
    state_->appVersion = engine.application().version();
    const std::string stored = engine.prefs().GetString(kVersionKey, "");
    const bool update = stored != state_->appVersion;
    Log::Info("Localize database:{} app:{} update:{}", stored, state_->appVersion, update ? "True" : "False");

    if (engine::Files::RemoveStaleTemp(state_->path))
        Log::Info("Localize database: removed a half-written copy left by an interrupted install");
    std::error_code ec;
    if (!update && fs::exists(state_->path, ec)) {
        if (OpenCopy(state_->path, state_->connection)) return;
        Log::Error("Localize database: {} is damaged; installing the packed copy again", state_->path);
    } else {
        Log::Info("Database not in Persistent path");
    }
    state_->installing = true;  // from now: the task may first run on the next frame
    PackageReader reader = options.reader ? std::move(options.reader) : PackageReader(&DataService::ReadFile);
    taskOwner.StartTask(Install(state_, std::move(reader), options.budgetSeconds), "LocalizeDatabaseInstall");
}

DataService::~DataService() { state_->cancelled = true; }

LocalizeConnection* DataService::Connection() const { return state_->connection.get(); }

bool DataService::UpdateData(const LocalizeData& row) {
    if (!state_->connection) {
        Log::Error("ServiceSQLConnection is not ready yet.");
        return false;
    }
    return state_->connection->Update(row);
}

void DataService::CloseConnection() {
    Log::Info("Closing connection");
    state_->connection.reset();
}

bool DataService::installing() const { return state_->installing; }
const std::string& DataService::targetPath() const { return state_->path; }

std::optional<std::vector<uint8_t>> DataService::ReadFile(const std::string& path) {
    // Runs on the reader thread: the install task reports the failure.
    const engine::Files::ReadResult read = engine::Files::ReadFile(path, kMaxPackageBytes);
    if (!read.ok()) return std::nullopt;
    return std::vector<uint8_t>(read.bytes.begin(), read.bytes.end());
}

}  // namespace qm::localization
