/*
 * Runs a small HTTP server on a loopback port that answers each GET in the way chosen last with
 * Serve, including broken, slow and oversized answers. The constructor binds the port and starts a
 * thread that listens; requests are then handled on the server's own threads. The mutex guards the
 * mode, the body and the two flags that end a stall. Stop wakes stalled requests before it shuts
 * the server down, and the destructor calls it.
 */
#include "tests/support/TestHttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace engine::testing {

TestHttpServer::TestHttpServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(".*", [this](const httplib::Request&, httplib::Response& res) {
        ++requests_;
        // A unique_lock because Stall waits on it: the wait gives up the mutex, so Stop and
        // Release can set their flags meanwhile.
        std::unique_lock lock(mutex_);
        Mode mode = mode_;
        std::string body = body_;
        switch (mode) {
            case Mode::Body: res.set_content(body, "application/json"); return;
            case Mode::Status500: res.status = 500; res.set_content("{\"error\":\"boom\"}", "application/json"); return;
            case Mode::Stall:
                // Held until released or the server goes, far past any client's time-out.
                stopped_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_ || released_; });
                res.set_content(body, "application/json");
                return;
            case Mode::CutOff: {
                // The provider runs after this handler has returned, so it shares ownership of the
                // text.
                auto text = std::make_shared<std::string>(body);
                // Promises the whole body, sends half, then drops the connection.
                res.set_content_provider(text->size(), "application/json",
                                         [text](size_t, size_t, httplib::DataSink& sink) {
                                             sink.write(text->data(), text->size() / 2);
                                             return false;
                                         });
                return;
            }
            case Mode::Garbage: res.set_content(std::string("\x01\xff{\"garb", 8), "application/json"); return;
            case Mode::Oversized: {
                // 300 * 1024 letters plus 8 characters around them make 307208 bytes of valid
                // JSON.
                std::string big = "{\"k\":\"" + std::string(300 * 1024, 'x') + "\"}";
                res.set_content(big, "application/json");
                return;
            }
        }
    });
    // Binding comes before the thread starts, so the port is known to Url once the constructor
    // ends.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() { Stop(); }

void TestHttpServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a request about to wait cannot miss the change.
        stopping_ = true;
    }
    stopped_.notify_all();
    // Stalled requests have been woken by now; otherwise the join could take up to 30 seconds.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void TestHttpServer::Release() {
    {
        std::lock_guard lock(mutex_);
        // Stays set, so later Stall requests are answered at once.
        released_ = true;
    }
    stopped_.notify_all();
}

void TestHttpServer::Serve(Mode mode, std::string body) {
    // Applies to requests that take the mutex after this; earlier ones have copied their mode and
    // body.
    std::lock_guard lock(mutex_);
    mode_ = mode;
    body_ = std::move(body);
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string TestHttpServer::UnusedUrl() {
    // A port the system hands out as free, closed again at once: nothing listens there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    if (port == 0) throw std::runtime_error("test server: no free loopback port");
    return "http://127.0.0.1:" + std::to_string(port) + "/config";
}

}  // namespace engine::testing
