#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Logs the exception being handled; defined with the log so that events need not include it.
void ReportListenerException() noexcept;

// Disconnects its slot when reset or destroyed; moving it keeps the link.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<bool> alive) : alive_(std::move(alive)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) { Disconnect(); alive_ = std::move(o.alive_); }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() = default;  // plain connections outlive their handle; see ScopedConnection
    void Disconnect() {
        if (auto a = alive_.lock()) *a = false;
        alive_.reset();
    }
    bool Connected() const {
        auto a = alive_.lock();
        return a && *a;
    }

private:
    std::weak_ptr<bool> alive_;
};

// A connection that disconnects when it goes out of scope (for members of components).
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&&) noexcept = default;
    ScopedConnection& operator=(ScopedConnection&&) noexcept = default;
    ~ScopedConnection() { c_.Disconnect(); }
    void Disconnect() { c_.Disconnect(); }
    bool Connected() const { return c_.Connected(); }

private:
    Connection c_;
};

// A chain of callbacks; an exception in one is logged and the rest still run. Callbacks
// added or removed while it fires take effect on the next fire.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Connection Connect(Callback cb) {
        auto alive = std::make_shared<bool>(true);
        slots_.push_back({std::move(cb), alive});
        return Connection(alive);
    }
    Connection operator+=(Callback cb) { return Connect(std::move(cb)); }

    void Invoke(Args... args) {
        auto snapshot = slots_;
        // One failing listener must not rob the others of the event.
        for (auto& s : snapshot) {
            if (!*s.alive) continue;
            try {
                s.cb(args...);
            } catch (...) {
                ReportListenerException();
            }
        }
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    void Clear() {
        for (auto& s : slots_) *s.alive = false;
        slots_.clear();
    }
    bool Empty() const {
        return std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) { return *s.alive; });
    }
    size_t Count() const {
        return std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return *s.alive; });
    }

private:
    struct Slot {
        Callback cb;
        std::shared_ptr<bool> alive;
    };
    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return !*s.alive; });
    }
    std::vector<Slot> slots_;
};

}  // namespace engine
