#pragma once
// FadeManager: a full-screen image faded in (opaque) and out (transparent)
// over the interface; while it covers the screen its group keeps touches from
// the interface beneath. Placed in a scene, reached through Instance().
//
//   FadeManager::Instance()->FadeIn(Callback::From([] { LoadNext(); }));
//   co_await FadeManager::Instance()->FadeOutCoroutine();   // inside a Routine
//
// The two fade-out forms lift the block at different times: FadeOut when it
// starts, FadeOutCoroutine when it has finished. Triggering "load_before_scene"
// on the event bus clears the fade at once.
#include "platform/core/ref.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "toolkit/core/events/event_handler.h"
#include "toolkit/core/invoke/invoke_helper.h"
#include "toolkit/core/singleton.h"

namespace Orvane::Core {

class FadeManager : public Singleton<FadeManager> {
public:
    platform::Ref<platform::Image> _fade;
    // Its input-blocking flag is the fade's input block.
    platform::Ref<platform::CanvasGroup> _group;
    float _genericFadeDuration = 0.0f;

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // The bus's "load_before_scene": SetFade(0); the message is ignored.
    void OnBeforeSceneLoad(EventMessage* eventmessage);
    // Opacity now, colour kept; blocks touches when above 0.
    void SetFade(float value);
    // Tweens the opacity to 1 and blocks touches at once; `onFadeIn` runs when the tween completes.
    void FadeIn(const Callback& onFadeIn = {});
    // Tweens the opacity to 0 and lets touches through at once; `onFadeOut` runs when it completes.
    void FadeOut(const Callback& onFadeOut = {});
    // To wait for: the fade in, touches blocked from its start.
    platform::Routine FadeInCoroutine();
    // To wait for: the fade out, touches let through only once it has finished.
    platform::Routine FadeOutCoroutine();

private:
    static platform::Routine FadeInSteps(platform::Ref<FadeManager> manager);
    static platform::Routine FadeOutSteps(platform::Ref<FadeManager> manager);
    platform::Tween StartFade(float to);
    EventHandler::Callback _onBeforeSceneLoad;
};

}  // namespace Orvane::Core
