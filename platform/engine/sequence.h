#pragma once
// Timed sequences as C++20 coroutines. A behaviour starts one with
// startSequence(); inside, `co_await nextFrame()`, `co_await seconds(t)` (game
// time: stretches in slow motion, stands still at time scale 0) and
// `co_await realSeconds(t)` wait; `co_await otherSequence()` runs a nested one.
// A sequence runs at once up to its first wait and is then resumed by the
// frame loop after Update. It stops when its behaviour is destroyed or its
// object deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace cc {

// State shared by a running chain of nested sequences.
struct SequenceState {
    enum class Wait { None, Frame, GameTime, RealTime };
    Wait wait = Wait::None;
    double until = 0.0;      // game or real seconds, by `wait`
    std::int64_t frame = 0;  // frame on which the wait began
    std::coroutine_handle<> leaf;
    bool done = false;
    class World* world = nullptr;
};

class [[nodiscard]] Sequence {
  public:
    struct promise_type {
        SequenceState* state = nullptr;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) {
                    p.state->leaf = p.continuation;
                    return p.continuation;
                }
                p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    Handle handle() const { return handle_; }
    explicit operator bool() const { return bool(handle_); }

    // Awaiting a sequence runs it nested, inside the caller's chain.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        parent.promise().state->leaf = handle_;
        return handle_;
    }
    void await_resume() noexcept {}

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    SequenceState::Wait kind;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;  // in runtime
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter nextFrame() {
    return {SequenceState::Wait::Frame, 0.0};
}
inline detail::WaitAwaiter seconds(double gameSeconds) {
    return {SequenceState::Wait::GameTime, gameSeconds};
}
inline detail::WaitAwaiter realSeconds(double realSeconds) {
    return {SequenceState::Wait::RealTime, realSeconds};
}

}  // namespace cc
