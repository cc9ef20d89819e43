/*
 * Registers the engine first, then the game parts that offer a registration function. Others, such
 * as the level effects and screen layout components, register through namespace-scope objects
 * instead.
 */
#include "game/core/game_registry.h"

#include "game/ads/ads_registry.h"
#include "game/background/background_registry.h"
#include "game/effects/level_effects.h"
#include "game/layout/screen_fit.h"
#include "game/level_flow/chosen_level.h"
#include "game/localization/localized_text.h"
#include "game/pause/game_pause.h"
#include "game/solver/solve_command.h"
#include "platform/platform_registry.h"

void RegisterGame() {
    platform::RegisterPlatform();
    RegisterAds();
    RegisterBackground();
    ChosenLevel::Register();
    RegisterPause();
    RegisterSolver();
}
