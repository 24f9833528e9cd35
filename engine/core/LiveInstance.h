#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// "The newest instance is current" for any class: every live T is listed in creation order,
// each leaves the list when it goes, in whatever order, so the newest one still alive is
// current and a destroyed one never is. Each instance also gets a generation number, unique
// for the life of the process, that tells it from a later instance made at the same address.
// Held as a member: `LiveInstance<World> live_{this};`.
template <typename T>
class LiveInstance {
public:
    explicit LiveInstance(T* owner) : owner_(owner), generation_(++LastGeneration()) {
        List().push_back(owner);
    }
    ~LiveInstance() {
        auto& list = List();
        list.erase(std::remove(list.begin(), list.end(), owner_), list.end());
    }
    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;

    uint64_t generation() const { return generation_; }

    // The newest live instance, or null.
    static T* Newest() {
        const auto& list = List();
        return list.empty() ? nullptr : list.back();
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    static uint64_t& LastGeneration() {
        static uint64_t last = 0;
        return last;
    }

    T* owner_;
    uint64_t generation_;
};

}  // namespace engine
