#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/WorkerThread.h"

namespace qm::sdk {

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

// How a notification-permission request ended.
struct PermissionOutcome {
    enum class Status { Completed, Canceled, Faulted } status = Status::Completed;
    struct Error {
        std::string messagingError;  // the messaging error's name when it is one of the SDK's
        std::string message;
    };
    std::vector<Error> errors;
};

// Stand-in for the cloud-messaging SDK. Messages come from the launch options ("--push key=value",
// the launch notification, given to every listener when it subscribes) and from JSON files dropped
// into "inbox/" in the data folder:
// {"from": "...", "data": {"key": "value"}} or a flat object of keys and values. Each file is read
// once and removed; a file that cannot be read (or is larger or deeper than the caps below) is
// renamed "*.rejected" with a logged error.
// Token, message and permission callbacks run on the SDK's worker thread.
class MessagingService {
  public:
    using MessageHandler = std::function<void(const PushMessage&)>;
    using TokenHandler = std::function<void(const std::string&)>;

    struct Settings {
        std::chrono::milliseconds latency{20};
        std::chrono::milliseconds inboxPollInterval{100};
        PermissionOutcome permission;
        std::string token = "stand-in-registration-token";
    };
    static constexpr size_t kMaxInboxFileBytes = 64 * 1024;
    // Push data is flat; a value may hold a little structure of its own.
    static constexpr int kMaxInboxDepth = 8;

    MessagingService();

    void Configure(Settings settings);
    // The data of the launch notification; each message handler receives it once.
    void SetLaunchData(const std::vector<std::pair<std::string, std::string>>& data);

    // Adds a handler and starts watching the inbox of the current data folder.
    void OnMessageReceived(MessageHandler handler);
    void OnTokenReceived(TokenHandler handler);
    void GetTokenAsync(TokenHandler done);
    void RequestPermissionAsync(std::function<void(const PermissionOutcome&)> done);

    // Reads the inbox now (the worker also does it on its own); returns the messages delivered.
    size_t PollInbox();

    // Parses one inbox document; nullopt (with the reason) when it is not a message.
    static std::optional<PushMessage> ParseMessage(const std::string& text, std::string& error);

  private:
    void Deliver(const PushMessage& message);
    void SchedulePoll();

    std::mutex mutex_;
    Settings settings_;
    std::vector<MessageHandler> messageHandlers_;
    std::vector<TokenHandler> tokenHandlers_;
    std::optional<PushMessage> launch_;
    std::string inbox_;
    bool polling_ = false;
    std::mutex pollMutex_;
    WorkerThread worker_;  // last: joined before the rest goes
};

}  // namespace qm::sdk
