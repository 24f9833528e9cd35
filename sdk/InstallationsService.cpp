/*
 * Provides a random id that stays the same for a data folder. GetIdAsync finds the folder on the
 * calling thread and leaves the file work to the worker, where LoadOrCreateId reads the stored id
 * or makes and stores a new one.
 */
#include "sdk/InstallationsService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

namespace qm::sdk {

namespace {
constexpr size_t kIdLength = 22;
constexpr const char* kIdFile = "installation_id";
constexpr size_t kMaxIdFileBytes = 256;

bool LooksLikeId(const std::string& id) {
    return id.size() == kIdLength && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
           });
}
}  // namespace

InstallationsService::InstallationsService() : worker_("installations sdk") {}

std::string InstallationsService::LoadOrCreateId(const std::string& folder) {
    auto path = std::filesystem::path(folder) / kIdFile;
    const engine::Files::ReadResult read = engine::Files::ReadFile(path.string(), kMaxIdFileBytes);
    // Only the first line counts. An id followed by "\r\n" keeps the '\r', is 23 characters long
    // and gets replaced.
    std::string id = read.bytes.substr(0, read.bytes.find('\n'));
    if (LooksLikeId(id)) return id;

    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device device;
    // Both ends are included, matching the 64 characters of kAlphabet and leaving out its
    // terminating zero.
    std::uniform_int_distribution<int> pick(0, 63);
    id.clear();
    for (size_t i = 0; i < kIdLength; ++i) id += kAlphabet[pick(device)];
    std::string why;
    // A failed write still returns the new id, but the next call will not find it and makes
    // another.
    if (!engine::Files::WriteFileAtomic(path.string(), id + "\n", &why))
        engine::Log::Error("could not store the installation id: {}", why);
    return id;
}

void InstallationsService::GetIdAsync(std::function<void(const std::string& id)> done) {
    auto* engine = engine::Engine::CurrentOrNull();
    std::string folder = engine ? engine->paths().PersistentData() : std::string();
    worker_.Post([done = std::move(done), folder] {
        // With no engine or folder the answer is 22 zeros, and nothing is stored.
        std::string id = folder.empty() ? std::string(kIdLength, '0') : LoadOrCreateId(folder);
        if (done) done(id);
    });
}

}  // namespace qm::sdk
