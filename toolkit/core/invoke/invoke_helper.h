#pragma once
// InvokeHelper: runs a parameterless callback after a delay of game time
// (frozen at time scale 0) or of real time, from any code. The waiting is a
// Routine on the persistent OrvaneCore host, so the call survives scene loads
// and whoever asked for it; it runs on a later frame, never inside Invoke.
//
//   auto h = InvokeHelper::Invoke(Callback::Bind<&Door::Close>(door), 2.0f);
//   InvokeHelper::CancelInvoke(h);   // before the two seconds: Close never runs
//
//   auto spawn = InvokeHelper::InvokeRepeating(Callback::Bind<&Spawner::Spawn>(this), 0.2f, 0.2f);
//
// A callback whose target was destroyed meanwhile is skipped (a repeating
// call ends). The handle is the only way to stop one call among equal ones;
// a caller that means to drop it writes (void).
#include "platform/core/component.h"
#include "platform/routine/routine.h"
#include "toolkit/core/safe_delegate.h"

namespace Orvane::Core {

using Callback = SafeDelegate<>;

class InvokeHelper {
public:
    // Null (and nothing started) when `c` is empty.
    [[nodiscard]] static platform::RoutineHandle Invoke(const Callback& c, float delay);
    [[nodiscard]] static platform::RoutineHandle InvokeRealtime(const Callback& c, float delay);
    // Calls `c` every `interval` seconds of game time, the first after `delay`,
    // until cancelled. Each call falls due one interval after the previous one
    // was due, not after the frame that made it, so 0.2 s gives 300 calls a
    // minute at any frame rate (a frame longer than the interval makes every
    // call it owes). Null, and an error in the log, for an interval not above 0.
    [[nodiscard]] static platform::RoutineHandle InvokeRepeating(const Callback& c, float delay, float interval);
    // Stops every pending deferred call of `c` (equal target and method).
    static void CancelInvoke(const Callback& c);
    // Stops that deferred call; nothing for a null or finished one.
    static void CancelInvoke(platform::RoutineHandle c);
    // Stops every Routine running on `launcher`; deferred calls run on the
    // OrvaneCore host, so only the host stops them all.
    static void CancelAllInvoke(platform::Component* launcher);
};

}  // namespace Orvane::Core
