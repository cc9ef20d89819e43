#include "toolkit/examples/fade_example.h"

#include <cmath>

#include "platform/core/event_stream.h"
#include "platform/routine/scheduler.h"
#include "toolkit/core/events/evt.h"
#include "toolkit/core/fade/fade_manager.h"

namespace Orvane::Core::Examples {

using Core::Callback;
using Core::FadeManager;
using platform::WaitSeconds;

void FadeExample::Start() { StartRoutine(Script()); }

// Times are seconds from the first frame; fades take the manager's 0.5 s.
platform::Routine FadeExample::Script() {
    FadeManager* fade = FadeManager::Instance();
    if (!fade) co_return;

    co_await WaitSeconds(0.5);
    fade->FadeIn(Callback::From(this, [this] { Report("fade_in_complete"); }));
    Report("fade_in");  // 0.5: touches blocked at once
    co_await WaitSeconds(1.0);
    fade->FadeOut(Callback::From(this, [this] { Report("fade_out_complete"); }));
    Report("fade_out");  // 1.5: touches pass at once, while the image still fades
    co_await WaitSeconds(1.0);

    Report("fade_in_routine");  // 2.5
    co_await fade->FadeInCoroutine();
    Report("fade_out_routine");  // 3.0: touches stay blocked until it has finished
    co_await fade->FadeOutCoroutine();
    Report("fade_out_routine_done");

    co_await WaitSeconds(0.5);
    fade->SetFade(0.6f);
    Report("set_fade");  // 4.0
    co_await WaitSeconds(0.3);
    Core::EventHandler::TriggerEvent(Core::EVT::OnBeforeSceneLoad);
    Report("load_before_scene");  // 4.3: the manager's listener cleared it
}

void FadeExample::Report(const char* step) const {
    const FadeManager* fade = FadeManager::Instance();
    if (!fade) return;
    const float alpha = fade->_fade->GetColor().a;
    platform::EventStream::Emit("fade", {{"step", step},
                                         {"alpha", std::round(alpha * 100.0) / 100.0},
                                         {"blocking", fade->_group->BlocksRaycasts()}});
}

}  // namespace Orvane::Core::Examples
