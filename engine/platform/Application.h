#pragma once
#include <string>
#include <vector>

namespace engine {
class World;

// Application-level operations: quit, pause and resume, URLs, vibration, clipboard, version.
class Application {
public:
    explicit Application(World& world);

    bool isPlaying() const { return !quitRequested_; }
    bool isPaused() const { return paused_; }
    // Broadcasts OnApplicationPause to the enabled components when the state changes.
    void Pause(bool paused);
    // Asks the main loop to stop; OnApplicationQuit reaches the components once.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Opens http(s)/mailto links in the desktop's browser when a display exists; otherwise
    // only logs. Returns whether the URL was accepted.
    bool OpenURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedUrls_; }
    void Vibrate(int milliseconds);

    std::string clipboard() const;
    void SetClipboard(const std::string& text);

    const std::string& version() const { return version_; }
    std::string platform() const;
    int targetFrameRate() const;
    void SetTargetFrameRate(int fps);

private:
    World& world_;
    bool paused_ = false;
    bool quitRequested_ = false;
    std::string clipboard_;  // used while SDL video is not running
    std::string version_;
    std::vector<std::string> openedUrls_;
};
}  // namespace engine
