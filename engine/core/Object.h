#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared by an object and its weak handles; cleared when the object is really destroyed.
struct ObjectLife {
    class Object* object = nullptr;
};

// Base of everything that lives in a scene: a name, an id and a lifetime the handles can see.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint64_t InstanceId() const { return id_; }
    // True once Destroy was requested; the object itself goes at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

private:
    friend class World;
    void MarkDestroyRequested() { destroyRequested_ = true; }

private:
    std::string name_;
    uint64_t id_;
    bool destroyRequested_ = false;
    std::shared_ptr<ObjectLife> life_;
};


// Weak handle: reads as null once the object is destroyed, so it can never dangle.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
    Ref(T* object) {        // NOLINT: implicit, like a pointer
        if (object) {
            life_ = object->Life();
            ptr_ = object;
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const {
        auto life = life_.lock();
        return life && life->object ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

private:
    std::weak_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
