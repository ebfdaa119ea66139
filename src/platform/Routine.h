#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace dh {

// Something a routine can wait on: it is polled once per frame in the routine phase.
struct Pollable {
    std::function<bool()> ready;
};

// A resumable routine: a C++20 coroutine that runs in steps across frames. Each co_await ends a
// step: nextFrame(), waitSeconds(s) on the game clock, or anything with a `bool ready() const`
// (a download, another condition). The world resumes it in the routine phase of the frame once its
// wait is over, and destroys it when its owner's object is deactivated or destroyed.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Wait {
        enum class Kind { Frame, Until, Poll } kind = Kind::Frame;
        double until = 0;           // seconds to wait, then (once armed) the game time to resume at
        bool armed = false;
        std::function<bool()> poll; // for Poll
    };

    struct promise_type {
        Wait wait;
        bool finished = false;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { throw; }

        std::suspend_always await_transform(Wait w) {
            wait = std::move(w);
            return {};
        }
        template <class A>
            requires requires(const A& a) {
                { a.ready() } -> std::convertible_to<bool>;
            }
        std::suspend_always await_transform(A a) {
            auto shared = std::make_shared<A>(std::move(a));
            wait = Wait{Wait::Kind::Poll, 0, false, [shared] { return shared->ready(); }};
            return {};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.promise().finished; }
    promise_type& promise() const { return handle_.promise(); }
    void resume() { handle_.resume(); }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

// Waits: one frame, or some seconds of game time (never comes due at clock scale 0).
Routine::Wait nextFrame();
Routine::Wait waitSeconds(double seconds);

} // namespace dh
