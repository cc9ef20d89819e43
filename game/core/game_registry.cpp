#include "game/core/game_registry.h"

#include "game/ball/ball_registry.h"
#include "game/camera/camera_registry.h"
#include "game/level_objects/level_objects_registry.h"
#include "platform/platform_registry.h"

void RegisterGame() {
    platform::RegisterPlatform();
    RegisterLevelObjects();
    RegisterBall();
    RegisterCamera();
}
