#include "game/boot/splash_controller.h"

#include "platform/core/transform.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

using platform::SceneManager;
using platform::WaitSeconds;

void SplashController::Start() { StartRoutine(Sequence()); }

platform::Routine SplashController::Sequence() {
    co_await WaitSeconds(0.5);
    platform::DoScale(*_logoParentTransform, 1.3f, 5.0f);
    platform::DoFade(*_logoParentGroup, 1.0f, 1.0f);
    co_await WaitSeconds(1.0);

    if (auto op = SceneManager::LoadSceneAsync(kGameSceneIndex)) co_await op;
    co_await platform::NextFrame();
    co_await WaitSeconds(0.5);

    platform::DoFade(*_logoParentGroup, 0.0f, 1.0f);
    co_await WaitSeconds(1.2);
    // Unloading the boot scene destroys this component and ends the Routine with it.
    if (auto op = SceneManager::UnloadSceneAsync(kBootSceneIndex)) co_await op;
}

void SplashController::VisitFields(platform::FieldVisitor& v) {
    v("_logoParentTransform", _logoParentTransform);
    v("_logoParentGroup", _logoParentGroup);
    v("_parentGroup", _parentGroup);
}
