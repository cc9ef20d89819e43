/*
 * Turns a button press into a load of level 0.
 */
#include "game/boot/restart_game.h"

#include "game/level_flow/level_controller.h"

void RestartGame::RestartGameClicked() { LevelController::Instance->LoadLevel(0, true); }
