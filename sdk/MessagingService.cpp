/*
 * Simulates push messaging inside the process. Token, permission and launch-message callbacks are
 * jobs posted to one worker, delayed by the configured latency. Further messages come from JSON
 * files: once a message handler is registered while an engine exists, a poll job runs PollInbox
 * and keeps reposting itself. Each file goes through ParseMessage, and Deliver fans the result out
 * to the handlers. mutex_ guards the settings, handler lists and launch message and is released
 * before handlers run, while pollMutex_ keeps two inbox passes from overlapping.
 */
#include "sdk/MessagingService.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

namespace qm::sdk {

namespace fs = std::filesystem;

MessagingService::MessagingService() : worker_("messaging sdk") {}

// Answers already posted keep the latency, token and permission outcome copied when they were
// requested, and a poll that has started keeps its interval.
void MessagingService::Configure(Settings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

void MessagingService::SetLaunchData(const std::vector<std::pair<std::string, std::string>>& data) {
    if (data.empty()) return;
    PushMessage message{"launch", {}};
    for (const auto& [key, value] : data)
        message.data[key] = value;  // a repeated key: the last wins
    std::chrono::milliseconds latency;
    {
        std::lock_guard lock(mutex_);
        launch_ = message;
        // With no handler yet, keeping launch_ is enough: OnMessageReceived hands it to each
        // handler as it registers.
        if (messageHandlers_.empty()) return;
        latency = settings_.latency;
    }
    worker_.Post([this, message] { Deliver(message); }, latency);
}

void MessagingService::OnMessageReceived(MessageHandler handler) {
    std::optional<PushMessage> launch;
    std::chrono::milliseconds latency;
    {
        std::lock_guard lock(mutex_);
        messageHandlers_.push_back(handler);
        launch = launch_;
        latency = settings_.latency;
        // The folder is resolved once and needs a current engine. Without one inbox_ stays empty,
        // SchedulePoll does nothing, and the next registration tries again.
        if (inbox_.empty()) {
            if (auto* engine = engine::Engine::CurrentOrNull())
                inbox_ = (fs::path(engine->paths().PersistentData()) / "inbox").string();
        }
    }
    // Every listener hears of the launch notification, however late it subscribed.
    if (launch)
        worker_.Post(
            [handler = std::move(handler), message = *launch] {
                engine::Guarded("push message handler", [&] { handler(message); });
            },
            latency);
    SchedulePoll();
}

void MessagingService::OnTokenReceived(TokenHandler handler) {
    std::lock_guard lock(mutex_);
    tokenHandlers_.push_back(std::move(handler));
}

// The token is fixed at the time of the call, but the listeners are read when the job runs, so one
// added during the latency is told as well. The listeners hear the token before done does, and
// done may be empty.
void MessagingService::GetTokenAsync(TokenHandler done) {
    std::lock_guard lock(mutex_);
    std::string token = settings_.token;
    worker_.Post(
        [this, done = std::move(done), token] {
            std::vector<TokenHandler> handlers;
            {
                std::lock_guard inner(mutex_);
                handlers = tokenHandlers_;
            }
            for (auto& h : handlers) h(token);
            if (done) done(token);
        },
        settings_.latency);
}

void MessagingService::RequestPermissionAsync(std::function<void(const PermissionOutcome&)> done) {
    std::lock_guard lock(mutex_);
    PermissionOutcome outcome = settings_.permission;
    worker_.Post(
        [done = std::move(done), outcome] {
            if (done) done(outcome);
        },
        settings_.latency);
}

void MessagingService::Deliver(const PushMessage& message) {
    std::vector<MessageHandler> handlers;
    {
        // Handlers run on a copy of the list with the lock released: mutex_ is not recursive, so a
        // handler that registers another one would otherwise block itself. A handler added
        // meanwhile first hears the next message.
        std::lock_guard lock(mutex_);
        handlers = messageHandlers_;
    }
    for (auto& h : handlers) engine::Guarded("push message handler", [&] { h(message); });
}

void MessagingService::SchedulePoll() {
    std::chrono::milliseconds interval;
    {
        std::lock_guard lock(mutex_);
        // polling_ is never cleared, so later registrations cannot start a second chain of poll
        // jobs.
        if (polling_ || inbox_.empty()) return;
        polling_ = true;
        interval = settings_.inboxPollInterval;
    }
    // The poll job posts itself again; the worker drops it when the service goes.
    struct Poller {
        MessagingService* service;
        std::chrono::milliseconds interval;
        void operator()() const {
            service->PollInbox();
            // Reposting after the pass means passes never pile up: with an interval of 100 ms and
            // a pass of 30 ms, passes start about 130 ms apart.
            service->worker_.Post(*this, interval);
        }
    };
    worker_.Post(Poller{this, interval}, interval);
}

// Accepts two shapes. {"from": "a", "data": {"n": 5}} and the flat {"from": "a", "n": 5} both give
// from "a" and data n = "5". When "data" is present, the other top-level keys apart from "from"
// are ignored. A document without "from" is accepted and leaves the sender empty.
std::optional<PushMessage> MessagingService::ParseMessage(const std::string& text,
                                                          std::string& error) {
    // Non-string values are written back out as text, and writing recurses: the depth cap keeps
    // a small file of brackets from exhausting the worker's stack.
    auto parsed = engine::BoundedJson::Parse(text, {kMaxInboxFileBytes, kMaxInboxDepth}, error);
    if (!parsed) return std::nullopt;
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    PushMessage message;
    if (auto from = doc.find("from"); from != doc.end()) {
        if (!from->is_string()) {
            error = "\"from\" is not a string";
            return std::nullopt;
        }
        message.from = from->get<std::string>();
    }
    const nlohmann::json* data = &doc;
    if (auto d = doc.find("data"); d != doc.end()) {
        if (!d->is_object()) {
            error = "\"data\" is not an object";
            return std::nullopt;
        }
        data = &*d;
    }
    for (auto it = data->begin(); it != data->end(); ++it) {
        // These two names are reserved only in the flat shape; inside a "data" object they are
        // ordinary keys.
        if (data == &doc && (it.key() == "from" || it.key() == "notification")) continue;
        // Push data is string-valued; other values arrive as their JSON text.
        message.data[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    }
    return message;
}

// Handlers run on the calling thread, which is the worker only when the poll job calls. Locks are
// taken in the order pollMutex_, then mutex_, the latter just for the short copies here and in
// Deliver.
size_t MessagingService::PollInbox() {
    std::lock_guard pollLock(pollMutex_);
    std::string inbox;
    {
        std::lock_guard lock(mutex_);
        inbox = inbox_;
    }
    std::error_code ec;
    // A missing inbox folder is a normal state, not an error; it may appear later and is looked
    // for again on the next pass.
    if (inbox.empty() || !fs::is_directory(inbox, ec)) return 0;

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(inbox, ec)) {
        // Only plain files: a link could point anywhere on the device.
        auto status = entry.symlink_status(ec);
        if (!ec && fs::is_regular_file(status) && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting makes delivery follow the file names. The
    // comparison is textual: "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());

    size_t delivered = 0;
    for (const auto& file : files) {
        std::string error;
        std::optional<PushMessage> message;
        const engine::Files::ReadResult read = engine::Files::ReadFile(file.string(), kMaxInboxFileBytes);
        if (read.error == engine::Files::ReadError::Missing) continue;  // vanished meanwhile
        if (read.ok())
            message = ParseMessage(read.bytes, error);
        else if (read.error == engine::Files::ReadError::TooLarge)
            error = fmt::format("larger than {} bytes", kMaxInboxFileBytes);
        else
            error = read.Describe();
        // The file goes before the handlers run, so a message is delivered at most once even if a
        // handler fails. An empty error from an unreadable file cannot reach this branch, since
        // message is set only by ParseMessage.
        if (message) {
            // A message that cannot be taken out of the inbox would arrive again on every poll.
            if (!fs::remove(file, ec)) continue;
            if (message->from.empty()) message->from = "inbox";
            Deliver(*message);
            ++delivered;
        } else {
            engine::Log::Error("push inbox: {} is not a message ({}); set aside as .rejected",
                               file.filename().string(), error);
            // "a.json" becomes "a.json.rejected", whose extension is ".rejected", so the filter
            // above no longer picks it up.
            fs::path aside = file;
            aside += ".rejected";
            fs::rename(file, aside, ec);
            // If the rename fails, deleting the file is the other way to stop it from being logged
            // again on every pass.
            if (ec) fs::remove(file, ec);
        }
    }
    return delivered;
}

}  // namespace qm::sdk
