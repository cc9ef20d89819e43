/*
 * Turns a callback and a delay into a coroutine that waits, then calls, and runs it on the
 * OrvaneCore host. The one-shot and repeating entry points meet in Track, which starts the
 * coroutine and records its handle beside the callback in one shared list. Cancelling by handle
 * goes straight to the scheduler, while cancelling by callback searches that list. Entries of
 * finished calls stay until the next Track or cancel by callback sweeps them out.
 */
#include "toolkit/core/invoke/invoke_helper.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/routine/scheduler.h"
#include "platform/time/time.h"
#include "toolkit/core/orvane_core.h"

namespace Orvane::Core {
namespace {

struct Pending {
    Callback callback;
    platform::RoutineHandle routine;
};
// Deferred calls not yet run, so that CancelInvoke can find them by callback.
std::vector<Pending>& PendingCalls() {
    static std::vector<Pending> pending;
    return pending;
}
void DropFinished() {
    auto& pending = PendingCalls();
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](const Pending& p) { return !platform::RoutineScheduler::IsRunning(p.routine); }),
                  pending.end());
}

// Parameters are taken by value because the coroutine outlives its caller's arguments; a reference
// would dangle after the first wait.
platform::Routine DeferredCall(Callback c, float delay, bool realtime) {
    // Both waits resume at the earliest in the next frame, also for a delay of 0.
    if (realtime)
        co_await platform::WaitRealSeconds(delay);
    else
        co_await platform::WaitSeconds(delay);
    c();
}

// Sums of frame deltas and of intervals drift apart by rounding; a call this
// close to its due time is due.
constexpr double kDueSlack = 1e-5;

platform::Routine RepeatingCall(Callback c, double delay, double interval) {
    double due = platform::Time::GameTime() + delay;
    for (;;) {
        co_await platform::WaitUntil([&] { return platform::Time::GameTime() + kDueSlack >= due; });
        // Catches up on a long frame: from time 0 with delay and interval 0.2, a first check at
        // 0.65 calls for 0.2, 0.4 and 0.6 and leaves due at 0.8.
        while (platform::Time::GameTime() + kDueSlack >= due) {
            if (!c.IsAlive()) co_return;
            c();
            due += interval;
        }
    }
}

platform::RoutineHandle Track(const Callback& c, platform::Routine routine) {
    DropFinished();
    platform::RoutineHandle h = OrvaneCore::Instance()->StartRoutine(std::move(routine));
    PendingCalls().push_back({c, h});
    return h;
}

platform::RoutineHandle Start(const Callback& c, float delay, bool realtime) {
    if (!c) return {};
    return Track(c, DeferredCall(c, delay, realtime));
}

}  // namespace

platform::RoutineHandle InvokeHelper::Invoke(const Callback& c, float delay) { return Start(c, delay, false); }

platform::RoutineHandle InvokeHelper::InvokeRealtime(const Callback& c, float delay) { return Start(c, delay, true); }

platform::RoutineHandle InvokeHelper::InvokeRepeating(const Callback& c, float delay, float interval) {
    if (!c) return {};
    // Written as a negation so that NaN is refused too. With an interval of 0, due would never
    // advance and the catch-up loop would not end.
    if (!(interval > 0)) {
        platform::Log::Error("InvokeRepeating: the interval is " + std::to_string(interval) +
                             " s; it must be above 0");
        return {};
    }
    return Track(c, RepeatingCall(c, delay, interval));
}

void InvokeHelper::CancelInvoke(const Callback& c) {
    DropFinished();
    for (const Pending& p : PendingCalls())
        if (p.callback == c) CancelInvoke(p.routine);
    // Sweeps the stopped entries only now, since erasing inside the loop would invalidate its
    // iterators.
    DropFinished();
}

void InvokeHelper::CancelInvoke(platform::RoutineHandle c) {
    if (c == nullptr) return;
    platform::RoutineScheduler::Stop(c);
}

void InvokeHelper::CancelAllInvoke(platform::Component* launcher) {
    if (launcher) launcher->StopAllRoutines();
}

}  // namespace Orvane::Core
