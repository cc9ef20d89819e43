/*
 * Turns a callback and a delay into a Routine on the OrvaneCore host and records the pair in a
 * process-wide list, so a call can be cancelled by its handle or by an equal callback. Finished
 * entries are swept out when a call is started or cancelled by callback, so some may linger in
 * between.
 */
#include "toolkit/core/invoke/invoke_helper.h"

#include <algorithm>
#include <vector>

#include "platform/routine/scheduler.h"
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

// The callback is taken by value so that the coroutine frame owns a copy: the caller's reference
// may be gone when the wait ends.
platform::Routine DeferredCall(Callback c, float delay, bool realtime) {
    // Both waits resume at the earliest in the next frame, also for a delay of 0.
    if (realtime)
        co_await platform::WaitRealSeconds(delay);
    else
        co_await platform::WaitSeconds(delay);
    c();
}

platform::RoutineHandle Start(const Callback& c, float delay, bool realtime) {
    if (!c) return {};
    DropFinished();
    platform::RoutineHandle h = OrvaneCore::Instance()->StartRoutine(DeferredCall(c, delay, realtime));
    PendingCalls().push_back({c, h});
    return h;
}

}  // namespace

platform::RoutineHandle InvokeHelper::Invoke(const Callback& c, float delay) { return Start(c, delay, false); }

platform::RoutineHandle InvokeHelper::InvokeRealtime(const Callback& c, float delay) { return Start(c, delay, true); }

void InvokeHelper::CancelInvoke(const Callback& c) {
    DropFinished();
    // Cancelling by handle erases nothing from the list, so the iteration stays valid; the sweep
    // afterwards drops the stopped entries.
    for (const Pending& p : PendingCalls())
        if (p.callback == c) CancelInvoke(p.routine);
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
