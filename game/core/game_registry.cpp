#include "game/core/game_registry.h"

#include "platform/platform_registry.h"

void RegisterGame() { platform::RegisterPlatform(); }
