#pragma once
#include <string>

#include "engine/core/LiveInstance.h"

namespace engine {
struct EngineConfig;

// Where the persistent data folder and the packed assets are. The data folder is the
// configured one, else $XDG_DATA_HOME/quillmoor, else ~/.local/share/quillmoor, and is made
// when missing; the package is the configured assets folder, else "assets" next to the
// executable. The content folder holds the editable sources that authoring tools save into
// and that the build packs; it is only what was configured (empty when none).
class Paths {
public:
    explicit Paths(const EngineConfig& config);
    // The newest live paths, or null: how modules above reach them without the engine.
    static Paths* Current() { return LiveInstance<Paths>::Newest(); }
    const std::string& PersistentData() const { return data_; }
    const std::string& Package() const { return package_; }
    const std::string& ContentSource() const { return content_; }

    // The rules above as pure functions of their inputs (null env values mean unset).
    static std::string ResolveDataFolder(const std::string& configured, const char* xdgDataHome, const char* home);
    static std::string ResolvePackageFolder(const std::string& configured, const std::string& executablePath);
    static std::string ExecutablePath();

private:
    std::string data_;
    std::string package_;
    std::string content_;
    LiveInstance<Paths> live_{this};
};
}  // namespace engine
