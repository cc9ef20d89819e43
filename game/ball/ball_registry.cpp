/*
 * Registers the ball component by name, with ResetBall as an operation on it.
 */
#include "game/ball/ball_registry.h"

#include "game/ball/ball_controller.h"
#include "platform/scene/component_registry.h"

void RegisterBall() {
    platform::ComponentRegistry::Register<BallController>("BallController")
        .Operation("ResetBall", &BallController::ResetBall);
}
