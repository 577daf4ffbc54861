#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// What a suspended routine waits for.
enum class WaitKind : uint8_t { NextFrame, GameSeconds, RealSeconds, EndOfFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0;
};

// Awaitables for routines: co_await WaitSeconds{1.5f}; co_await WaitRealSeconds{60};
// co_await NextFrame{}; co_await EndOfFrame{}.
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

// A resumable routine: a coroutine that waits game seconds, real seconds, the next frame or
// the end of the frame. Started through Component::StartRoutine, which owns it from then on.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        bool waiting = false;  // set by each co_await, read and cleared by the runner

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            promise_type* p;
            WaitRequest req;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept {
                p->wait = req;
                p->waiting = true;
            }
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w) {
            return {this, {WaitKind::GameSeconds, w.seconds}};
        }
        Awaiter await_transform(WaitRealSeconds w) {
            return {this, {WaitKind::RealSeconds, w.seconds}};
        }
        Awaiter await_transform(NextFrame) { return {this, {WaitKind::NextFrame, 0}}; }
        Awaiter await_transform(EndOfFrame) { return {this, {WaitKind::EndOfFrame, 0}}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    // Gives up ownership of the coroutine (the runner takes it).
    Handle Release() { return std::exchange(h_, {}); }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a started routine; 0 is no routine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
