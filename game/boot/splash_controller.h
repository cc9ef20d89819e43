#pragma once
// SplashController: the boot scene's logo. It grows and fades in the logo,
// loads the game scene (build index 1) beside the boot scene, fades the logo
// out and unloads the boot scene (build index 0), itself included. Once the
// game scene is loaded it is the active scene, and the boot screen
// (_parentGroup) turns transparent as soon as the game's cover is over it.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace platform {
class CanvasGroup;
class Transform;
}  // namespace platform

class SplashController : public platform::Component {
public:
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

    static constexpr int kBootSceneIndex = 0;
    static constexpr int kGameSceneIndex = 1;

private:
    platform::Routine Sequence();
    platform::Routine HideBehindCover();

    platform::Ref<platform::Transform> _logoParentTransform;
    platform::Ref<platform::CanvasGroup> _logoParentGroup;
    platform::Ref<platform::CanvasGroup> _parentGroup;  // the whole boot screen
};
