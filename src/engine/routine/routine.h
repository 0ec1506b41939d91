#pragma once
// Timed routines as C++20 coroutines. A routine function returns Routine and waits with
//   co_await Wait(1.2f);  co_await WaitRealtime(0.5f);  co_await NextFrame();
//   co_await EndOfFrame();  co_await FixedStep();  co_await OtherRoutine();
// Component::StartRoutine runs it at once up to its first wait; the scene resumes it afterwards and
// stops it with its object. A Routine that is never started never runs.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t
{
    None,
    GameTime,
    RealTime,
    NextFrame,
    EndOfFrame,
    FixedStep,
    Child
};

class Routine
{
public:
    struct promise_type
    {
        WaitKind kind = WaitKind::None;
        double until = 0.0;                        // resume time for GameTime / RealTime
        uint64_t frame = 0;                        // frame in which the wait began
        std::coroutine_handle<promise_type> child; // routine being awaited
        std::exception_ptr error;

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from another runs it at once; the caller goes on when it ends.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct WaitAwaiter
{
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Seconds of game time (affected by the time scale).
inline WaitAwaiter Wait(float seconds) { return {WaitKind::GameTime, seconds}; }
// Seconds of real time (ignores the time scale).
inline WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::RealTime, seconds}; }
// Resumes in the next frame, after Update.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0f}; }
// Resumes after this frame has been rendered.
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0f}; }
// Resumes after the next physics step.
inline WaitAwaiter FixedStep() { return {WaitKind::FixedStep, 0.0f}; }

} // namespace engine
