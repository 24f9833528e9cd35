#pragma once
#include <string>

#include "engine/core/LiveInstance.h"
#include "engine/core/Math.h"

namespace engine {
struct EngineConfig;

// The screen and the device: size in pixels, density, safe area, system language, model and
// a per-install identifier kept in the data folder.
class Device {
public:
    explicit Device(const EngineConfig& config);
    // The newest live device, or null: how modules above reach it without the engine.
    static Device* Current() { return LiveInstance<Device>::Newest(); }

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    // Pixels, origin bottom-left. The whole screen unless a safe area was given.
    Rect safeArea() const;
    const std::string& systemLanguage() const { return language_; }
    const std::string& deviceModel() const { return model_; }
    // Made on first use and kept in the data folder, so it survives restarts.
    const std::string& deviceUniqueIdentifier();

    void SetScreenSize(int width, int height);
    void SetDpi(float dpi);
    // An empty rect means the whole screen; a rect reaching outside the screen is clipped.
    void SetSafeArea(Rect area);
    void SetSystemLanguage(std::string language) { language_ = std::move(language); }
    // Whether the device reports a network connection (ads and remote services need one).
    // A desktop build has no way to tell, so it is reachable until told otherwise.
    bool internetReachable() const { return internetReachable_; }
    void SetInternetReachable(bool reachable) { internetReachable_ = reachable; }
    // Where the identifier file lives; the engine points it at the persistent data folder.
    void SetDataFolder(std::string folder) { dataFolder_ = std::move(folder); }

private:
    int width_;
    int height_;
    float dpi_;
    Rect safeArea_{};  // empty: follows the screen
    std::string language_;
    std::string model_;
    std::string dataFolder_;
    std::string uniqueId_;
    bool internetReachable_ = true;
    LiveInstance<Device> live_{this};
};
}  // namespace engine
