/*
 * Settles the data, package and content folders once, at construction. A configured data or
 * package folder wins over the derived one, while the content folder is taken as configured. The
 * resolvers get the environment values and executable path as arguments, so their result depends
 * on those alone.
 */
#include "engine/storage/Paths.h"

#include <cstdlib>
#include <filesystem>

#include "engine/EngineConfig.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

Paths::Paths(const EngineConfig& config)
    : data_(ResolveDataFolder(config.dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))),
      package_(ResolvePackageFolder(config.assetsDir, ExecutablePath())),
      content_(config.contentDir) {
    // Only the data folder is created; a failure is logged and construction goes on.
    std::error_code ec;
    fs::create_directories(data_, ec);
    if (ec) Log::Error("paths: cannot create the data folder {}: {}", data_, ec.message());
}

std::string Paths::ResolveDataFolder(const std::string& configured, const char* xdgDataHome, const char* home) {
    if (!configured.empty()) return configured;
    // XDG asks for an absolute path; a relative one is ignored.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return (fs::path(xdgDataHome) / "quillmoor").string();
    // An empty HOME counts as unset.
    if (home && *home) return (fs::path(home) / ".local/share/quillmoor").string();
    Log::Error("paths: neither XDG_DATA_HOME nor HOME is set; using ./quillmoor-data");
    return "quillmoor-data";
}

std::string Paths::ResolvePackageFolder(const std::string& configured, const std::string& executablePath) {
    if (!configured.empty()) return configured;
    if (executablePath.empty()) return "assets";
    // An executable at /opt/game/run gives /opt/game/assets.
    return (fs::path(executablePath).parent_path() / "assets").string();
}

std::string Paths::ExecutablePath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link yields an empty path, which ResolvePackageFolder turns into "assets"
    // under the working directory.
    return ec ? std::string() : p.string();
}

}  // namespace engine
