#include "game/boot/splash_controller.h"

#include "game/boot/transition_controller.h"
#include "platform/core/transform.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

using platform::SceneManager;
using platform::WaitSeconds;

void SplashController::Start() {
    // The game scene is parsed while the logo shows, not in the frame that loads it.
    SceneManager::Prefetch(kGameSceneIndex);
    StartRoutine(Sequence());
}

platform::Routine SplashController::Sequence() {
    co_await WaitSeconds(0.5);
    platform::DoScale(*_logoParentTransform, 1.3f, 5.0f);
    platform::DoFade(*_logoParentGroup, 1.0f, 1.0f);
    co_await WaitSeconds(1.0);

    if (auto op = SceneManager::LoadSceneAsync(kGameSceneIndex)) co_await op;
    // The game's camera aims the taps from now on, not the boot camera.
    if (platform::Scene* game = SceneManager::GetSceneByBuildIndex(kGameSceneIndex)) SceneManager::SetActiveScene(game);
    StartRoutine(HideBehindCover());
    co_await platform::NextFrame();
    co_await WaitSeconds(0.5);

    platform::DoFade(*_logoParentGroup, 0.0f, 1.0f);
    co_await WaitSeconds(1.2);
    // Unloading the boot scene destroys this component and ends the Routine with it.
    if (auto op = SceneManager::UnloadSceneAsync(kBootSceneIndex)) co_await op;
}

platform::Routine SplashController::HideBehindCover() {
    // The boot screen is opaque: once the game's cover hides it, it goes, so
    // that the first level shows as the cover slides away.
    co_await platform::WaitUntil([] { return TransitionController::Instance && TransitionController::Instance->IsCovering(); });
    if (platform::CanvasGroup* group = _parentGroup.GetOrNull()) group->SetAlpha(0.0f);
}

void SplashController::VisitFields(platform::FieldVisitor& v) {
    v("_logoParentTransform", _logoParentTransform);
    v("_logoParentGroup", _logoParentGroup);
    v("_parentGroup", _parentGroup);
}
