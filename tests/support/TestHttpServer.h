#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace engine::testing {

// A small HTTP server on 127.0.0.1 at a free port, for tests of the HTTP stand-ins. Every path
// answers the way Serve last said: a JSON body, a 500, a stall (the body follows only once
// Release is called; the server going ends it too), a body cut off half way, garbage, or a body
// larger than any cap.
class TestHttpServer {
  public:
    enum class Mode { Body, Status500, Stall, CutOff, Garbage, Oversized };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void Serve(Mode mode, std::string body = "");
    // Lets stalled answers go on with their body.
    void Release();
    int port() const { return port_; }
    std::string Url(const std::string& path = "/config") const;
    int requests() const { return requests_.load(); }

    // A URL on this machine where nothing listens (a port that was free a moment ago).
    static std::string UnusedUrl();

  private:
    void Stop();

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    bool released_ = false;
    Mode mode_ = Mode::Body;
    std::string body_ = "{}";
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace engine::testing
