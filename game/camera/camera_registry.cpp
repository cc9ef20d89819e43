/*
 * Enters the two camera components in the component registry, each with one operation by name:
 * ResetCamera restores the pose, Impact adds one shake.
 */
#include "game/camera/camera_registry.h"

#include "game/camera/camera_controller.h"
#include "game/camera/screen_shake_controller.h"
#include "platform/scene/component_registry.h"

void RegisterCamera() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<CameraController>("CameraController").Operation("ResetCamera", &CameraController::ResetCamera);
    ComponentRegistry::Register<ScreenShakeController>("ScreenShakeController").Operation("Impact", &ScreenShakeController::Impact);
}
