#pragma once
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/AdSource.h"
#include "sdk/HouseAdIndex.h"

namespace httplib {
class Server;
}

namespace qm::adserver {

// How the server answers ad requests of one format.
enum class Mode {
    Fill,        // 200 with an ad answer naming one of the house pictures
    NoFill,      // 204
    Status500,   // 500
    Stall,       // no answer until the format's mode changes (then one in the new mode) or the server stops
    CutOff,      // promises a whole answer and sends half of it
    Garbage,     // 200 with a body that is not JSON
    Oversized,   // 200 with an answer over the client's 64 KiB cap
    NotPicture,  // 200 with an answer whose creative is not a picture
};

// "fill", "nofill", "500", "stall", "cutoff", "garbage", "oversized", "notpicture".
const char* ModeName(Mode mode);
std::optional<Mode> ParseMode(const std::string& name);
std::optional<sdk::AdFormat> ParseFormat(const std::string& name);

// A development ad server over the game's ad protocol (see sdk/HttpAdSource.h), serving the
// house ads of a baked assets folder. Each format answers in its own mode, set here or over
// HTTP: POST /control?format=F&mode=M (F may be "all"); GET /control lists the modes.
// Impressions are taken at POST /v1/impression?id=ID and kept for a look.
class DevAdServer {
  public:
    struct Config {
        std::string assetsDir;       // holds sdk::HouseAdIndex::kPath and its pictures
        std::string host = "127.0.0.1";
        int port = 0;                // 0 = any free port
    };

    // Throws std::runtime_error when the house ads cannot be read or the port cannot be bound.
    explicit DevAdServer(Config config);
    ~DevAdServer();
    DevAdServer(const DevAdServer&) = delete;
    DevAdServer& operator=(const DevAdServer&) = delete;

    void SetMode(sdk::AdFormat format, Mode mode);
    void SetAllModes(Mode mode);
    Mode mode(sdk::AdFormat format) const;

    int port() const { return port_; }
    std::string Url() const;
    std::vector<std::string> Impressions() const;
    // Ad requests taken so far, answered or not.
    int AdRequests() const;
    // Blocks until Stop() is called from another thread or the process is told to end.
    void Wait();
    void Stop();

  private:
    void Routes();
    std::string AdAnswer(sdk::AdFormat format, bool notPicture);

    Config config_;
    sdk::HouseAdIndex index_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;  // the server stops, or a mode changed
    bool stopping_ = false;
    std::array<Mode, 5> modes_{};
    std::vector<std::string> impressions_;
    unsigned long served_ = 0;
    int adRequests_ = 0;
    std::thread thread_;  // last: the listening loop
};

}  // namespace qm::adserver
