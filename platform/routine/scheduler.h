#pragma once
// RoutineScheduler: owns every running Routine and resumes those whose wait is
// over, once per frame, in the order they were started.
#include "platform/routine/routine.h"

namespace platform {

class RoutineScheduler {
public:
    // Starts `routine` on `owner` and runs it at once up to its first wait.
    static RoutineHandle Start(Component* owner, Routine routine);
    // Ends a Routine without running its remaining steps. A Routine that stops
    // itself (by its own handle, see Current) ends at its next suspension.
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component* owner);
    static bool IsRunning(RoutineHandle handle);
    // The Routine whose body is running now; null outside any body.
    static RoutineHandle Current();
    // Frame step: resume every Routine whose wait is over.
    static void ResumeReady();
    static size_t RunningCount();
    static void Reset();  // ends everything (tests, shutdown)

private:
    // Each owner's Routines form a list through their records, so stopping a
    // component's Routines touches only those.
    static uint32_t& OwnerHead(const Component* owner);
    static void Link(uint32_t slot);
    static void Unlink(uint32_t slot);
    static void Finish(uint32_t slot);
    static void Step(uint32_t slot);
};

// The awaiter behind `co_await Routine`.
struct Routine::Awaiter {
    Routine child;
    RoutineHandle handle;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<RoutinePromise> h) {
        handle = RoutineScheduler::Start(detail::CurrentOwner(h), std::move(child));
        if (!RoutineScheduler::IsRunning(handle)) return false;  // finished at once: go on
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::Routine;
        h.promise().wait.routine = handle;
        return true;
    }
    void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), {}}; }

}  // namespace platform
