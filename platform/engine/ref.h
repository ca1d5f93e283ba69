#pragma once
#include <memory>

namespace cc {

// Every scene object and component carries a liveness flag that outlives it,
// so handles can tell a destroyed target from a live one.
struct Liveness {
    bool alive = true;
};

class Object {
  public:
    Object() : liveness_(std::make_shared<Liveness>()) {}
    // A copy is a new object with its own identity.
    Object(const Object&) : liveness_(std::make_shared<Liveness>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { liveness_->alive = false; }

    bool alive() const { return liveness_->alive; }
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

  private:
    friend class World;
    void markDead() { liveness_->alive = false; }

  private:
    std::shared_ptr<Liveness> liveness_;
};

// Handle to a scene object or component. Reads as empty once the target has
// been destroyed; never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->liveness() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace cc
