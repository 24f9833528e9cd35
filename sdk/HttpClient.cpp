/*
 * Runs single HTTP transfers through libcurl and sorts what curl reports into a small set of
 * failures. Get and Send queue a job on the worker thread; the job calls Perform, which sets up a
 * fresh curl handle, blocks until the transfer ends and returns the response by value. Meanwhile
 * curl calls OnBody to gather bytes under the size cap and OnProgress to poll the cancel flag,
 * both working on the Transfer on Perform's stack. Perform keeps nothing between calls, so it can
 * also be called directly from other threads.
 */
#include "sdk/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace qm::sdk {

namespace {

// curl's global setup must be done before the first handle is made, and Perform may be entered
// from several threads at once, hence call_once.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    size_t cap = 0;
    bool overflowed = false;
    const std::atomic<bool>* cancelled = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // A piece that would cross the cap is refused whole: with a cap of 1000 and 900 held, 100 more
    // bytes fit and 101 do not.
    if (t->body.size() + n > t->cap) {
        t->overflowed = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

// Non-zero makes curl abort, which Perform reports as a Network failure. curl also calls this
// while no data arrives, so a silent server does not hold up cancelling.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

bool HasHttpScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

HttpResponse Failed(HttpResponse::Failure failure, std::string message) {
    HttpResponse r;
    r.failure = failure;
    r.message = std::move(message);
    return r;
}

}  // namespace

const char* ToString(HttpResponse::Failure failure) {
    switch (failure) {
        case HttpResponse::Failure::None: return "none";
        case HttpResponse::Failure::BadUrl: return "bad URL";
        case HttpResponse::Failure::Timeout: return "time-out";
        case HttpResponse::Failure::TooLarge: return "body too large";
        case HttpResponse::Failure::CutOff: return "body cut off";
        case HttpResponse::Failure::Network: return "network error";
    }
    return "unknown";
}

std::string RedactUrl(const std::string& url) {
    size_t scheme = url.find("://");
    // Without a scheme the host cannot be told from the rest, so nothing of the text is shown.
    if (scheme == std::string::npos) return "<url>";
    size_t hostStart = scheme + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos
                                                                              : hostEnd - hostStart);
    // The last '@' ends the user part, so a password holding one leaks no tail: "u:p@q@host:80"
    // becomes "host:80".
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    // A single '/' at the very end does not count as more and is dropped.
    bool more = hostEnd != std::string::npos && hostEnd + 1 < url.size();
    return url.substr(0, hostStart) + authority + (more ? "/…" : "");
}

HttpClient::HttpClient(std::string name) : worker_(std::move(name)) { InitCurlOnce(); }

// The flag must be up before worker_ is joined, or the join would wait out the transfer in flight.
HttpClient::~HttpClient() { cancelled_->store(true); }

void HttpClient::Get(HttpRequest request, Done done) {
    request.method = HttpRequest::Method::Get;
    Send(std::move(request), std::move(done));
}

void HttpClient::Send(HttpRequest request, Done done) {
    worker_.Post([cancelled = cancelled_, request = std::move(request), done = std::move(done)] {
        HttpResponse response = Perform(request, *cancelled);
        // A cancelled transfer returns as a failure too; this check keeps it from the callback.
        if (!cancelled->load() && done) done(response);
    });
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>& cancelled) {
    InitCurlOnce();
    // Checked first because curl would guess a scheme for a URL without one.
    if (!HasHttpScheme(request.url)) return Failed(HttpResponse::Failure::BadUrl, "not an http:// or https:// URL");
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) return Failed(HttpResponse::Failure::Network, "could not start a transfer");

    Transfer t;
    t.cap = request.maxBodyBytes;
    t.cancelled = &cancelled;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // Only the web protocols, also after a redirect: a server must not send us to file://.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    // Zero must not reach curl, which takes it as its own default connect limit. With a timeout of
    // 5000 ms, a connect limit of 8000 becomes 5000 and one of 3000 stays.
    auto connect = request.connectTimeout.count() > 0 ? std::min(request.connectTimeout, request.timeout) : request.timeout;
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // Without fields set, curl would ask a read callback for the body, by default reading
        // standard input.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L);
    }
    // Refuses a body by its announced length; OnBody catches one whose length was not announced.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Quillmoor");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // curl skips the progress callback, and with it cancelling, unless this is 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        // curl's own text can quote the URL; the code's generic text cannot.
        std::string why = curl_easy_strerror(code);
        switch (code) {
            case CURLE_OPERATION_TIMEDOUT: return Failed(HttpResponse::Failure::Timeout, "no answer within the time-out");
            case CURLE_FILESIZE_EXCEEDED: return Failed(HttpResponse::Failure::TooLarge, "body over the size limit");
            case CURLE_WRITE_ERROR:
                if (t.overflowed) return Failed(HttpResponse::Failure::TooLarge, "body over the size limit");
                return Failed(HttpResponse::Failure::Network, why);
            case CURLE_PARTIAL_FILE: return Failed(HttpResponse::Failure::CutOff, "the body ended early");
            case CURLE_URL_MALFORMAT:
            case CURLE_UNSUPPORTED_PROTOCOL: return Failed(HttpResponse::Failure::BadUrl, why);
            default: return Failed(HttpResponse::Failure::Network, why);
        }
    }
    // failure stays None whatever the status, so a 404 is completed but not ok.
    HttpResponse r;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    r.body = std::move(t.body);
    return r;
}

}  // namespace qm::sdk
