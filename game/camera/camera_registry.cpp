/*
 * Two objects built at static initialisation register the camera components by name; the lambda
 * passed to each also exposes one method under a name of its own.
 */
#include "game/camera/camera_controller.h"
#include "game/camera/screen_shake_controller.h"
#include "platform/scene/component_registry.h"

namespace {
const platform::ComponentRegistrar<CameraController> kCameraController("CameraController", [](auto& type) {
    type.Operation("ResetCamera", &CameraController::ResetCamera);
});
const platform::ComponentRegistrar<ScreenShakeController> kScreenShakeController("ScreenShakeController", [](auto& type) {
    type.Operation("Impact", &ScreenShakeController::Impact);
});
}  // namespace
