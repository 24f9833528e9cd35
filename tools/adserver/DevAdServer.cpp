/*
 * Runs a local HTTP server that answers ad requests from the house-ad index, well or badly
 * depending on a mode kept per ad format. The constructor loads the index, registers the routes,
 * binds the port and then starts the listening thread. Handlers run on the HTTP library's threads
 * and share the modes, counters and impressions with the public methods under one mutex. One
 * condition variable serves both stalled answers and Wait, and it is signalled on mode changes and
 * on stop.
 */
#include "tools/adserver/DevAdServer.h"

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/storage/Files.h"
#include "sdk/HouseAdTerms.h"
#include "sdk/HttpAdSource.h"

namespace qm::adserver {

namespace {

// Parsing and the control listing walk these tables, so a format or mode left out here can't be
// chosen by name.
constexpr sdk::AdFormat kFormats[] = {sdk::AdFormat::Banner, sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded,
                                      sdk::AdFormat::RewardedInterstitial, sdk::AdFormat::AppOpen};
constexpr Mode kModes[] = {Mode::Fill,   Mode::NoFill,  Mode::Status500, Mode::Stall,
                           Mode::CutOff, Mode::Garbage, Mode::Oversized, Mode::NotPicture};
// Used for the route and for the answer that points to it, so the two can't drift apart.
constexpr const char* kNotPicturePath = "junk/not_a_picture.png";
// Over the client's 64 KiB cap on an ad answer.
constexpr size_t kOversizedPadding = 96 * 1024;
// A stalled answer is held until the server stops, but never longer than this.
constexpr auto kLongestStall = std::chrono::minutes(10);

// The enum value is the index into modes_, so the formats must be numbered from 0 and stay within
// that array.
size_t Slot(sdk::AdFormat format) { return static_cast<size_t>(format); }

}  // namespace

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::Fill: return "fill";
        case Mode::NoFill: return "nofill";
        case Mode::Status500: return "500";
        case Mode::Stall: return "stall";
        case Mode::CutOff: return "cutoff";
        case Mode::Garbage: return "garbage";
        case Mode::Oversized: return "oversized";
        case Mode::NotPicture: return "notpicture";
    }
    // Reached just for a value outside the enumerators. With no default case, a compiler can warn
    // when a new mode is not handled.
    return "fill";
}

// Reverses ModeName by trying each mode in the table. The match is exact, so "Fill" is refused
// while "fill" is found.
std::optional<Mode> ParseMode(const std::string& name) {
    for (Mode m : kModes)
        if (name == ModeName(m)) return m;
    return std::nullopt;
}

std::optional<sdk::AdFormat> ParseFormat(const std::string& name) {
    for (sdk::AdFormat f : kFormats)
        if (name == sdk::AdFormatName(f)) return f;
    return std::nullopt;
}

DevAdServer::DevAdServer(Config config) : config_(std::move(config)), server_(std::make_unique<httplib::Server>()) {
    // Set before the listening thread exists, so no lock is needed yet.
    modes_.fill(Mode::Fill);
    std::string error;
    if (!sdk::HouseAdIndex::Load(config_.assetsDir, index_, error)) throw std::runtime_error(error);
    // AdAnswer picks a banner by a remainder of the list size, and an empty list would make that a
    // division by zero.
    if (index_.fullscreen.empty() || index_.banner.empty())
        throw std::runtime_error("the house-ad index lists no full-screen or no banner picture");
    Routes();
    // Port 0 lets the system choose a free port, and the number it chose is kept in port_.
    if (config_.port == 0) {
        port_ = server_->bind_to_any_port(config_.host);
    } else {
        port_ = server_->bind_to_port(config_.host, config_.port) ? config_.port : -1;
    }
    if (port_ <= 0) throw std::runtime_error("cannot listen on " + config_.host + ":" + std::to_string(config_.port));
    // Binding came first, so a port in use throws from the constructor and not on the thread, and
    // Url is right as soon as construction is done.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Gives the loop up to 2000 waits of a millisecond to come up, so that a caller's first
    // request or stop finds it running.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

DevAdServer::~DevAdServer() { Stop(); }

// The flag is set under the lock and signalled before the join. Otherwise a stalled handler could
// hold up the join until its ten minutes were over. After a finished stop the thread is no longer
// joinable, so the destructor may call this again.
void DevAdServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    // A thread can't join itself, so a call from the listening thread skips the join.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void DevAdServer::Wait() {
    std::unique_lock lock(mutex_);
    // Mode changes signal the same condition, so the predicate is needed to sleep on through them.
    // It also returns at once if the server has already stopped.
    stopped_.wait(lock, [this] { return stopping_; });
}

// Uses the bound port, since the configured one may be 0.
std::string DevAdServer::Url() const { return "http://" + config_.host + ":" + std::to_string(port_); }

void DevAdServer::SetMode(sdk::AdFormat format, Mode mode) {
    {
        std::lock_guard lock(mutex_);
        modes_[Slot(format)] = mode;
    }
    stopped_.notify_all();  // releases the format's stalled answers
}

// All formats change under one lock, so a handler can't see some of them in the old mode.
void DevAdServer::SetAllModes(Mode mode) {
    {
        std::lock_guard lock(mutex_);
        modes_.fill(mode);
    }
    stopped_.notify_all();
}

// Takes the lock itself, so call it without holding the mutex. The stall branch in Routes reads
// modes_ directly because it already has the lock.
Mode DevAdServer::mode(sdk::AdFormat format) const {
    std::lock_guard lock(mutex_);
    return modes_[Slot(format)];
}

// Hands back a copy, which stays valid while handlers go on adding to the list.
std::vector<std::string> DevAdServer::Impressions() const {
    std::lock_guard lock(mutex_);
    return impressions_;
}

int DevAdServer::AdRequests() const {
    std::lock_guard lock(mutex_);
    return adRequests_;
}

std::string DevAdServer::AdAnswer(sdk::AdFormat format, bool notPicture) {
    unsigned long n = 0;
    {
        std::lock_guard lock(mutex_);
        // The counter is raised first and shared by the formats, so numbers start at 1. With three
        // banners, requests 1, 2 and 3 take entries 1, 2 and 0.
        n = ++served_;
    }
    std::string creative = kNotPicturePath;
    if (!notPicture) {
        if (format == sdk::AdFormat::Banner) {
            creative = index_.banner[n % index_.banner.size()].file;
        } else {
            // The phone size: the protocol does not say the screen's.
            auto promoted = index_.Promoted();
            // Turns through the promoted items by the same counter, then takes the picture of that
            // item nearest to 1080 x 1920.
            creative = index_.NearestFullscreen(promoted[n % promoted.size()], 1080, 1920)->file;
        }
    }
    auto terms = sdk::HouseAdTerms::For(format);
    // The ordered type keeps the keys in the order written. The number in the id makes it unique
    // while this server object lives.
    nlohmann::ordered_json answer = {{"id", std::string("dev-") + sdk::AdFormatName(format) + "-" + std::to_string(n)},
                                     {"creative", creative},
                                     {"duration_s", terms.durationSeconds},
                                     {"value_micros", terms.valueMicros},
                                     {"currency", sdk::HouseAdTerms::kCurrency},
                                     {"precision", sdk::HouseAdTerms::kPrecision}};
    // The key is left out for formats whose terms have no reward; it is not sent as null.
    if (terms.reward) answer["reward"] = {{"type", terms.reward->type}, {"amount", terms.reward->amount}};
    return answer.dump();
}

void DevAdServer::Routes() {
    server_->Get("/v1/ad", [this](const httplib::Request& req, httplib::Response& res) {
        {
            // Counted before the parameters are checked, so requests answered with 400 are in the
            // total too.
            std::lock_guard lock(mutex_);
            ++adRequests_;
        }
        auto format = ParseFormat(req.get_param_value("format"));
        if (!format || !req.has_param("unit")) {
            res.status = 400;
            res.set_content("{\"error\":\"format and unit are required\"}", "application/json");
            return;
        }
        Mode answerMode = mode(*format);
        if (answerMode == Mode::Stall) {
            // Held until the format's mode changes (then answered in the new one) or the server
            // stops, so that a stall never keeps a server thread once it has been called off.
            std::unique_lock lock(mutex_);
            const size_t slot = Slot(*format);
            // The lock is released while waiting, so SetMode can get in. If the mode turns to
            // NoFill, the handler wakes and answers 204.
            stopped_.wait_for(lock, kLongestStall, [&] { return stopping_ || modes_[slot] != Mode::Stall; });
            // A stop is treated as a stall still in force, which leads to the 503 below whatever
            // the mode now says.
            answerMode = stopping_ ? Mode::Stall : modes_[slot];
        }
        switch (answerMode) {
            case Mode::Fill: res.set_content(AdAnswer(*format, false), "application/json"); return;
            case Mode::NoFill: res.status = 204; return;
            case Mode::Status500: res.status = 500; res.set_content("{\"error\":\"boom\"}", "application/json"); return;
            case Mode::Stall: res.status = 503; return;  // the server stops, or the longest stall is over
            case Mode::CutOff: {
                // The library calls the provider after this handler has returned, so the text is
                // shared with the lambda and not kept on the stack.
                auto text = std::make_shared<std::string>(AdAnswer(*format, false));
                res.set_content_provider(text->size(), "application/json",
                                         [text](size_t, size_t, httplib::DataSink& sink) {
                                             // The full size was announced, but half is written
                                             // before false ends the answer, so the client sees a
                                             // body shorter than promised.
                                             sink.write(text->data(), text->size() / 2);
                                             return false;  // drops the connection half way
                                         });
                return;
            }
            // The length is given because these are raw bytes; 14 takes in the 13 written ones and
            // the closing zero.
            case Mode::Garbage: res.set_content(std::string("\x01\xff{\"id\": garb", 14), "application/json"); return;
            case Mode::Oversized: {
                // The padding goes in as an extra key, so the answer stays valid JSON and size is
                // the one thing wrong with it.
                auto answer = nlohmann::json::parse(AdAnswer(*format, false));
                answer["padding"] = std::string(kOversizedPadding, 'x');
                res.set_content(answer.dump(), "application/json");
                return;
            }
            // The answer itself is in order; the fault shows when the client fetches the creative
            // and gets text labelled as PNG.
            case Mode::NotPicture: res.set_content(AdAnswer(*format, true), "application/json"); return;
        }
    });
    server_->Get(std::string("/") + kNotPicturePath, [](const httplib::Request&, httplib::Response& res) {
        res.set_content("this is not a picture", "image/png");
    });
    // The pattern has no slash and no dot before the extension, so a match names one file directly
    // in this folder.
    server_->Get(R"(/Ads/House/([A-Za-z0-9_\-]+\.png))", [this](const httplib::Request& req, httplib::Response& res) {
        // The read is limited to the client's own maximum for a creative, and a failed read is
        // answered with 404.
        auto file = engine::Files::ReadFile(config_.assetsDir + "/Ads/House/" + req.matches[1].str(),
                                            sdk::HttpAdSource::kMaxCreativeBytes);
        if (!file.ok()) {
            res.status = 404;
            return;
        }
        res.set_content(std::move(file.bytes), "image/png");
    });
    server_->Post("/v1/impression", [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex_);
            // Ids are kept in order of arrival and are not compared with the ads served, so a
            // repeated report appears twice.
            impressions_.push_back(req.get_param_value("id"));
        }
        res.status = 204;
    });
    server_->Post("/control", [this](const httplib::Request& req, httplib::Response& res) {
        auto mode = ParseMode(req.get_param_value("mode"));
        std::string formatName = req.get_param_value("format");
        auto format = ParseFormat(formatName);
        // "all" is not a format name, so it arrives here as an empty format and needs its own
        // check. Both parameters are checked before a mode is changed.
        if (!mode || (!format && formatName != "all")) {
            res.status = 400;
            res.set_content("format must be a format or \"all\", mode one of fill, nofill, 500, stall, cutoff, "
                            "garbage, oversized, notpicture\n",
                            "text/plain");
            return;
        }
        if (format)
            SetMode(*format, *mode);
        else
            SetAllModes(*mode);
        res.status = 204;
    });
    server_->Get("/control", [this](const httplib::Request&, httplib::Response& res) {
        nlohmann::ordered_json modes;
        // Takes the lock anew for each format, so a change made during the loop may show in part.
        for (sdk::AdFormat f : kFormats) modes[sdk::AdFormatName(f)] = ModeName(mode(f));
        res.set_content(modes.dump(1) + "\n", "application/json");
    });
}

}  // namespace qm::adserver
