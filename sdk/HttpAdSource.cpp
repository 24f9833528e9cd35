/*
 * Turns ad requests into HTTP fetches and the fetched bytes into a decoded creative. Load queues a
 * job on the thread kept for the format; the job runs LoadNow, which asks for an answer, parses
 * it, fetches the PNG it names and decodes that, stopping at the first step that fails.
 * ReportImpression posts from a separate thread and only logs a failure. The constructor settles
 * base_ before any job can be queued and jobs only read it, so it needs no lock. A shared flag
 * raised by the destructor aborts transfers and silences callbacks.
 */
#include "sdk/HttpAdSource.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "sdk/AdPictureDecoder.h"
#include "sdk/AdServerAnswer.h"
#include "sdk/HttpClient.h"

namespace qm::sdk {

namespace {

AdLoadOutcome Outcome(AdLoadOutcome::Kind kind, std::string message) {
    AdLoadOutcome o;
    o.kind = kind;
    o.message = std::move(message);
    return o;
}

AdLoadOutcome Failed(std::string message) { return Outcome(AdLoadOutcome::Kind::Failed, std::move(message)); }

// What went wrong with a transfer, in words about `what` ("the ad answer", "the creative").
std::string TransferFailure(const HttpResponse& r, const char* what, std::chrono::milliseconds limit, size_t cap) {
    // limit and cap must be the ones the request ran with, since the response carries neither. A
    // cap of 8388608 bytes reads as 8192 KiB.
    switch (r.failure) {
        case HttpResponse::Failure::Timeout: return fmt::format("{} did not arrive within {} ms", what, limit.count());
        case HttpResponse::Failure::TooLarge: return fmt::format("{} is over {} KiB", what, cap / 1024);
        case HttpResponse::Failure::CutOff: return fmt::format("{} was cut off", what);
        case HttpResponse::Failure::BadUrl: return fmt::format("{} has no usable URL", what);
        default: return fmt::format("{} could not be fetched: {}", what, r.message);
    }
}

// Spelled out as ASCII ranges so that the locale cannot widen the set, as it could with isalnum.
bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string EncodeQueryValue(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Bytes must be unsigned here, or one above 0x7f could index kHex below zero. '&' (0x26)
    // becomes "%26"; a two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The first rule broken sets *why; on success *why is left untouched.
bool HttpAdSource::CheckServerUrl(const std::string& url, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    size_t hostStart = 0;
    if (url.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (url.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return fail("the ad server URL must start with http:// or https://");
    if (hostStart >= url.size() || url[hostStart] == '/') return fail("the ad server URL has no host");
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return fail("the ad server URL holds white space or control characters");
    // Paths are appended to this URL, so a '?' or '#' in it would swallow them.
    if (url.find_first_of("?#") != std::string::npos) return fail("the ad server URL takes no query or fragment");
    return true;
}

// A refused URL leaves base_ empty, which LoadNow and ReportImpression take as the sign to send
// nothing. Trailing slashes go because each path is appended with its own.
HttpAdSource::HttpAdSource(std::string serverUrl, HttpAdLimits limits)
    : limits_(limits), impressions_("ad server impressions") {
    // The URL is settled before the threads that read it start.
    if (CheckServerUrl(serverUrl, &urlError_)) {
        while (!serverUrl.empty() && serverUrl.back() == '/') serverUrl.pop_back();
        base_ = std::move(serverUrl);
    }
    for (size_t i = 0; i < loads_.size(); ++i)
        loads_[i] = std::make_unique<WorkerThread>(std::string("ad server ") + AdFormatName(static_cast<AdFormat>(i)));
}

// Raised before the members are destroyed, so joining the threads need not wait for a stalled
// transfer to reach its time limit.
HttpAdSource::~HttpAdSource() { cancelled_->store(true); }

void HttpAdSource::Load(AdFormat format, const std::string& adUnit, LoadDone done) {
    // The job may use this because loads_ is destroyed before the other members. The modulo keeps
    // an unexpected format value inside the array.
    loads_[static_cast<size_t>(format) % loads_.size()]->Post([this, format, adUnit, done = std::move(done)] {
        AdLoadOutcome outcome = LoadNow(format, adUnit);
        // Read again after the load: the source may have begun to go away meanwhile, and then the
        // outcome is dropped.
        if (!cancelled_->load() && done) done(std::move(outcome));
    });
}

AdLoadOutcome HttpAdSource::LoadNow(AdFormat format, const std::string& adUnit) const {
    if (base_.empty()) return Failed(urlError_);
    HttpRequest ask;
    ask.url = base_ + "/v1/ad?format=" + AdFormatName(format) + "&unit=" + EncodeQueryValue(adUnit);
    ask.timeout = limits_.answer;
    ask.connectTimeout = limits_.connect;
    ask.maxBodyBytes = kMaxAdAnswerBytes;
    // A redirect therefore comes back as a 3xx status and fails the check for 200 below.
    ask.followRedirects = false;
    HttpResponse answer = HttpClient::Perform(ask, *cancelled_);
    // completed() says only that the transfer finished, so an HTTP error passes here and the
    // status needs its own checks.
    if (!answer.completed()) return Failed(TransferFailure(answer, "the ad answer", ask.timeout, ask.maxBodyBytes));
    if (answer.status == 204) return Outcome(AdLoadOutcome::Kind::NoFill, "the ad server has no ad to fill");
    if (answer.status != 200) return Failed(fmt::format("the ad server answered HTTP {}", answer.status));
    AdServerAnswerParse parsed = ParseAdServerAnswer(answer.body, format);
    if (!parsed.ok()) return Failed("the ad answer is unusable: " + parsed.error);

    HttpRequest fetch;
    fetch.url = base_ + "/" + parsed.answer->creative;
    fetch.timeout = limits_.creative;
    fetch.connectTimeout = limits_.connect;
    fetch.maxBodyBytes = kMaxCreativeBytes;
    fetch.followRedirects = false;
    HttpResponse creative = HttpClient::Perform(fetch, *cancelled_);
    if (!creative.completed())
        return Failed(TransferFailure(creative, "the creative", fetch.timeout, fetch.maxBodyBytes));
    if (creative.status != 200) return Failed(fmt::format("the creative answered HTTP {}", creative.status));
    AdPictureDecode picture = AdPictureDecoder::DecodePng(creative.body, limits_.maxCreativeSide);
    if (!picture.picture) return Failed(picture.error);

    // The strings are moved out of the parsed answer, which must not be read after this.
    AdServerAnswer& a = *parsed.answer;
    AdCreative c;
    c.id = std::move(a.id);
    c.picture = std::move(picture.picture);
    c.durationSeconds = a.durationSeconds;
    c.valueMicros = a.valueMicros;
    c.currency = std::move(a.currency);
    c.precision = a.precision;
    c.reward = std::move(a.reward);
    AdLoadOutcome o;
    o.kind = AdLoadOutcome::Kind::Filled;
    o.creative = std::move(c);
    return o;
}

void HttpAdSource::ReportImpression(const std::string& adId) {
    if (base_.empty()) return;
    HttpRequest report;
    report.url = base_ + "/v1/impression?id=" + EncodeQueryValue(adId);
    report.timeout = limits_.impression;
    report.connectTimeout = limits_.connect;
    report.maxBodyBytes = 4096;
    report.followRedirects = false;
    report.method = HttpRequest::Method::Post;
    // The job holds its own copy of the request and a share of the flag, so it touches no member
    // of the source.
    impressions_.Post([report = std::move(report), cancelled = cancelled_] {
        HttpResponse r = HttpClient::Perform(report, *cancelled);
        // Nobody waits for this answer; a failure is only worth a line in the log.
        if (!r.ok() && !cancelled->load())
            engine::Log::Warning("Ad server: the impression was not taken ({})",
                                 r.completed() ? "HTTP " + std::to_string(r.status) : r.message);
    });
}

}  // namespace qm::sdk
