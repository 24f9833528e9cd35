#pragma once
#include <atomic>
#include <chrono>
#include <array>
#include <memory>
#include <string>

#include "sdk/AdSource.h"
#include "sdk/WorkerThread.h"

namespace qm::sdk {

// Wall-clock limits of the transfers to an ad server. The adapter above keeps its own limits
// on game time; these make sure no transfer outlives them by much whatever the server does.
struct HttpAdLimits {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds answer{5000};    // the whole ad answer
    std::chrono::milliseconds creative{8000};  // the whole creative
    std::chrono::milliseconds impression{3000};
    int maxCreativeSide = 4096;  // pixels
};

// Ads from a server speaking our small protocol:
//   GET  {URL}/v1/ad?format=F&unit=UNIT  -> 200 with an ad answer (sdk/AdServerAnswer.h), 204 no fill
//   GET  {URL}/{creative}                -> the PNG the answer names (at most 8 MiB)
//   POST {URL}/v1/impression?id=ID       -> nothing awaited
// Each format loads on a thread of its own, one load after the other, so a server stalling one
// format holds up no other; that thread also decodes the creative.
// Every other answer, a transfer over its limit, or a creative that does not decode is a
// failure with a message that never quotes the URL. Redirects are not followed, so the
// fetches stay on the server given.
class HttpAdSource : public AdSource {
  public:
    static constexpr size_t kMaxCreativeBytes = 8 << 20;

    // serverUrl must pass CheckServerUrl; a bad one makes every load fail.
    explicit HttpAdSource(std::string serverUrl, HttpAdLimits limits = {});
    ~HttpAdSource() override;

    // An http:// or https:// URL with a host, no white space, query or fragment. Why not in *why.
    static bool CheckServerUrl(const std::string& url, std::string* why = nullptr);

    void Load(AdFormat format, const std::string& adUnit, LoadDone done) override;
    void ReportImpression(const std::string& adId) override;

    // One load on the calling thread; what Load answers.
    AdLoadOutcome LoadNow(AdFormat format, const std::string& adUnit) const;

  private:
    std::string base_;  // without a trailing '/'
    std::string urlError_;
    HttpAdLimits limits_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    WorkerThread impressions_;
    // One per format, by the format's value; last: joined first, before what their jobs touch goes.
    std::array<std::unique_ptr<WorkerThread>, 5> loads_;
};

// Percent-encodes everything but the unreserved characters, for a query value.
std::string EncodeQueryValue(const std::string& text);

}  // namespace qm::sdk
