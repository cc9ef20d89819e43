/*
 * Shows deferred calls across a pause: Start stops the game clock before it makes its requests,
 * and OnRealTime has to restart it before the game-time call can come due. Report stamps each
 * event with both clocks and the scale, so the two delays can be compared.
 */
#include "toolkit/examples/invoke_example.h"

#include <string>

#include "platform/core/event_stream.h"
#include "platform/time/time.h"
#include "toolkit/core/invoke/invoke_helper.h"

namespace Orvane::Core::Examples {
namespace {
void Report(const char* kind, const std::string& call) {
    platform::EventStream::Emit(kind, {{"call", call},
                                       {"gameTime", platform::Time::GameTime()},
                                       {"realTime", platform::Time::RealTime()},
                                       {"timeScale", platform::Time::Scale()}});
}
}  // namespace

void InvokeExample::Start() {
    platform::Time::SetScale(0);
    (void)InvokeHelper::Invoke(Callback::Bind<&InvokeExample::OnGameTime>(this), _delay);
    (void)InvokeHelper::InvokeRealtime(Callback::Bind<&InvokeExample::OnRealTime>(this), _delay);
    auto cancelled = InvokeHelper::InvokeRealtime(Callback::Bind<&InvokeExample::OnCancelled>(this), _delay / 2);
    Report("invoke_requested", "game time, real time and one to cancel");
    // Withdrawn before Start returns; with _delay at 0.5 it would have been due after 0.25 s,
    // ahead of the other real-time call.
    InvokeHelper::CancelInvoke(cancelled);
}

void InvokeExample::OnGameTime() { Report("invoke_called", "game time"); }

void InvokeExample::OnRealTime() {
    Report("invoke_called", "real time");
    // Nothing else in this class lifts the pause. With _delay at 0.5, the game-time call follows
    // about 1 s of real time after Start.
    platform::Time::SetScale(1);
    Report("pause_ended", "real time");
}

void InvokeExample::OnCancelled() { Report("invoke_called", "cancelled (never)"); }

}  // namespace Orvane::Core::Examples
