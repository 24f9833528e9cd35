#pragma once
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// State of any type kept by its owner, one value per type, as a registry's context: each
// static store of the game keeps its state in its engine's context, so the state is made for
// that engine and goes with it, and a later engine (even one at the same address) starts from
// nothing. Values are destroyed newest first.
class Context {
public:
    Context() = default;
    ~Context() { Clear(); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The value of type T, default-made on first use.
    template <typename T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        // Made before it is listed: its constructor may ask for other values.
        auto made = std::make_unique<T>();
        T& value = *made;
        entries_.push_back({typeid(T), Holder(made.release(), [](void* p) { delete static_cast<T*>(p); })});
        return value;
    }

    // The value of type T if one was made, else null; never makes one.
    template <typename T>
    T* Find() const {
        for (const Entry& e : entries_)
            if (e.type == typeid(T)) return static_cast<T*>(e.value.get());
        return nullptr;
    }

    // Destroys the value of type T, if any; the next Get makes a fresh one.
    template <typename T>
    void Erase() {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->type != typeid(T)) continue;
            Holder doomed = std::move(it->value);
            entries_.erase(it);
            return;  // destroyed here, after it left the list: its destructor may use the context
        }
    }

    // Destroys every value, newest first. A value made while others are destroyed goes too.
    void Clear() {
        while (!entries_.empty()) {
            Holder doomed = std::move(entries_.back().value);
            entries_.pop_back();
        }
    }

    bool empty() const { return entries_.empty(); }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        std::type_index type;
        Holder value;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
