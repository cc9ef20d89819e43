#pragma once
// Registers SplashController, TransitionController, MainMenuController and RestartGame.
void RegisterBoot();
