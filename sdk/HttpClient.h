#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "sdk/WorkerThread.h"

namespace qm::sdk {

struct HttpRequest {
    enum class Method { Get, Post };
    std::string url;                                    // http:// or https:// only
    std::chrono::milliseconds timeout{5000};            // wall clock, whole transfer
    size_t maxBodyBytes = 256 * 1024;                   // a longer body fails the request
    std::chrono::milliseconds connectTimeout{0};        // 0 = the whole transfer's limit
    bool followRedirects = true;                        // at most 3, web protocols only
    Method method = Method::Get;                        // a POST sends an empty body
};

struct HttpResponse {
    enum class Failure { None, BadUrl, Timeout, TooLarge, CutOff, Network };
    Failure failure = Failure::None;
    long status = 0;      // the HTTP status when the transfer completed
    std::string body;     // empty unless the transfer completed
    std::string message;  // why it failed; never holds the URL

    bool completed() const { return failure == Failure::None; }
    bool ok() const { return completed() && status >= 200 && status < 300; }
};

const char* ToString(HttpResponse::Failure failure);

// The URL as it may appear in a log: scheme, host and port, never user, path or query (which
// may carry keys).
std::string RedactUrl(const std::string& url);

// HTTP requests through libcurl on a worker thread of its own, one transfer at a time. Answers
// arrive on that thread. Destroying the client aborts the transfer in flight, drops the queued
// ones and joins the thread; the callbacks of those requests are never called.
class HttpClient {
  public:
    using Done = std::function<void(const HttpResponse&)>;

    explicit HttpClient(std::string name);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Get(HttpRequest request, Done done);
    // Any method; done may be empty when no answer is awaited.
    void Send(HttpRequest request, Done done);

    // The transfer itself, on the calling thread; cancelled reads true to abort it.
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& cancelled);

  private:
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    WorkerThread worker_;  // last: joined before the flag goes
};

}  // namespace qm::sdk
