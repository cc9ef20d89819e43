#pragma once
// Routine: a cooperative task on C++20 coroutines, owned by a component and
// resumed by the engine once per frame.
//
//   Routine Blink(Image* img) {
//       co_await WaitSeconds(0.5);      // game time, frozen at time scale 0
//       co_await NextFrame();
//       co_await WaitUntil([&] { return done; });
//   }
//   auto handle = StartRoutine(Blink(img));   // runs at once up to its first wait
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace platform {

class Component;
class AsyncOperation;
class Routine;

// Names a running Routine; compares equal to null once it has ended.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const;  // still running
    bool operator==(const RoutineHandle&) const = default;
    bool operator==(std::nullptr_t) const { return slot == 0; }
};

// What a suspended Routine waits for; lives in the coroutine frame.
struct RoutineWait {
    enum class Kind : uint8_t { None, Frames, GameSeconds, RealSeconds, Condition, Operation, Routine };
    Kind kind = Kind::None;
    int64_t untilFrame = 0;
    double untilTime = 0;
    bool (*test)(const void*) = nullptr;
    const void* testData = nullptr;
    const AsyncOperation* operation = nullptr;
    RoutineHandle routine;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        uint32_t slot = 0;  // the scheduler's record
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() {
        if (_h) _h.destroy();
    }
    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(_h, {}); }

    // `co_await OtherRoutine()` starts it on the same owner and waits for it to end.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _h(h) {}
    std::coroutine_handle<promise_type> _h;
};

using RoutinePromise = Routine::promise_type;

namespace detail {
// Fills the wait of the suspending Routine; frames/time come from platform/time.
void WaitFrames(RoutineWait& w, int frames);
void WaitGameSeconds(RoutineWait& w, double seconds);
void WaitRealSeconds(RoutineWait& w, double seconds);
Component* CurrentOwner(std::coroutine_handle<RoutinePromise> h);
bool IsRoutineRunning(RoutineHandle h);
bool IsOperationDone(const AsyncOperation* op);
}  // namespace detail

// Base of every wait: stores itself in the promise and suspends.
template <class Derived>
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) { static_cast<Derived*>(this)->Fill(h.promise().wait); }
    void await_resume() const noexcept {}
};

// Resume in the next frame.
struct NextFrame : WaitBase<NextFrame> {
    void Fill(RoutineWait& w) { detail::WaitFrames(w, 1); }
};
// Resume after `frames` frames.
struct WaitFrames : WaitBase<WaitFrames> {
    int frames;
    explicit WaitFrames(int n) : frames(n) {}
    void Fill(RoutineWait& w) { detail::WaitFrames(w, frames); }
};
// Resume once `seconds` of game time have passed (frozen at time scale 0), and
// never in the frame that waits: a wait of 0 resumes in the next frame.
struct WaitSeconds : WaitBase<WaitSeconds> {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    void Fill(RoutineWait& w) { detail::WaitGameSeconds(w, seconds); }
};
// Resume once `seconds` of real time have passed, at the earliest next frame.
struct WaitRealSeconds : WaitBase<WaitRealSeconds> {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    void Fill(RoutineWait& w) { detail::WaitRealSeconds(w, seconds); }
};
// Resume in the first frame after this one in which `condition()` holds.
template <class F>
struct WaitUntil : WaitBase<WaitUntil<F>> {
    F condition;
    explicit WaitUntil(F f) : condition(std::move(f)) {}
    void Fill(RoutineWait& w) {
        detail::WaitFrames(w, 1);
        w.kind = RoutineWait::Kind::Condition;
        w.test = [](const void* self) { return static_cast<bool>(static_cast<const WaitUntil*>(self)->condition()); };
        w.testData = this;
    }
};
// Resume when the operation is done (at once when it already is, or is null).
struct WaitOperation {
    const AsyncOperation* op;
    bool await_ready() const noexcept { return detail::IsOperationDone(op); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) {
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::Operation;
        h.promise().wait.operation = op;
    }
    void await_resume() const noexcept {}
};
inline WaitOperation operator co_await(const std::shared_ptr<AsyncOperation>& op) { return {op.get()}; }

// Resume when another Routine has ended (at once when it already has).
struct WaitRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return !detail::IsRoutineRunning(routine); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) {
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::Routine;
        h.promise().wait.routine = routine;
    }
    void await_resume() const noexcept {}
};
inline WaitRoutine operator co_await(RoutineHandle h) { return {h}; }

}  // namespace platform
