/*
 * Registers BallController during static initialization, with ResetBall callable by its name.
 */
#include "game/ball/ball_controller.h"
#include "platform/scene/component_registry.h"

namespace {
const platform::ComponentRegistrar<BallController> kBallController("BallController", [](auto& type) {
    type.Operation("ResetBall", &BallController::ResetBall);
});
}  // namespace
