#pragma once
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace engine {

// An Event whose handlers each run Guarded: one that throws is logged and the others still run.
template <typename... Args>
class GuardedEvent : public Event<Args...> {
public:
    using Callback = typename Event<Args...>::Callback;

    explicit GuardedEvent(std::string name) : name_(std::move(name)) {}

    Connection Connect(Callback cb) {
        return Event<Args...>::Connect([name = name_, cb = std::move(cb)](Args... args) {
            Guarded(name, [&] { cb(args...); });
        });
    }
    Connection operator+=(Callback cb) { return Connect(std::move(cb)); }

private:
    std::string name_;
};

}  // namespace engine
