/*
 * Drives the fade image's opacity together with the group's raycast blocking, either at once or
 * through a tween lasting _genericFadeDuration. The callback forms hand completion to the tween,
 * while the Routine forms wait for that same duration instead of watching the tween. Between Awake
 * and OnDestroy, a bus listener clears the fade before a scene load.
 */
#include "toolkit/core/fade/fade_manager.h"

#include "platform/routine/scheduler.h"
#include "platform/scene/field_visitor.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_tweens.h"
#include "toolkit/core/events/evt.h"
#include "toolkit/core/utils/ui_extensions.h"

namespace Orvane::Core {

void FadeManager::Awake() {
    _onBeforeSceneLoad = EventHandler::Callback::Bind<&FadeManager::OnBeforeSceneLoad>(this);
    EventHandler::AddEventListener(EVT::OnBeforeSceneLoad, _onBeforeSceneLoad);
}

// The stored delegate is empty if Awake never ran; otherwise it equals the one added there, which
// is how the bus finds it.
void FadeManager::OnDestroy() {
    // A destroyed manager must never be called from the bus.
    if (_onBeforeSceneLoad) EventHandler::RemoveEventListener(EVT::OnBeforeSceneLoad, _onBeforeSceneLoad);
}

void FadeManager::OnBeforeSceneLoad(EventMessage*) { SetFade(0.0f); }

void FadeManager::SetFade(float value) {
    UIExtensions::SetAlpha(*_fade, value);
    _group->SetBlocksRaycasts(value > 0.0f);
}

platform::Tween FadeManager::StartFade(float to) { return platform::DoFade(*_fade, to, _genericFadeDuration); }

void FadeManager::FadeIn(const Callback& onFadeIn) {
    platform::Tween tween = StartFade(1.0f);
    // The callback is captured by value because the caller's argument may be gone when the tween
    // completes.
    if (onFadeIn) tween.OnComplete([onFadeIn] { onFadeIn(); });
    _group->SetBlocksRaycasts(true);
}

void FadeManager::FadeOut(const Callback& onFadeOut) {
    platform::Tween tween = StartFade(0.0f);
    if (onFadeOut) tween.OnComplete([onFadeOut] { onFadeOut(); });
    _group->SetBlocksRaycasts(false);
}

platform::Routine FadeManager::FadeInCoroutine() { return FadeInSteps(this); }
platform::Routine FadeManager::FadeOutCoroutine() { return FadeOutSteps(this); }

// The Routine forms run on their caller's Routine and may outlive the manager:
// they hold it by a Ref and stop once it has gone.
platform::Routine FadeManager::FadeInSteps(platform::Ref<FadeManager> manager) {
    manager->FadeIn();
    co_await platform::WaitSeconds(manager->_genericFadeDuration);
}

platform::Routine FadeManager::FadeOutSteps(platform::Ref<FadeManager> manager) {
    // StartFade is used rather than FadeOut, which would lift the block at once instead of after
    // the wait.
    manager->StartFade(0.0f);
    co_await platform::WaitSeconds(manager->_genericFadeDuration);
    if (FadeManager* m = manager.GetOrNull()) m->_group->SetBlocksRaycasts(false);
}

void FadeManager::VisitFields(platform::FieldVisitor& v) {
    v("_fade", _fade);
    v("_group", _group);
    v("_genericFadeDuration", _genericFadeDuration);
}

}  // namespace Orvane::Core
