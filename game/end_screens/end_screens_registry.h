#pragma once
// Registers LevelWinController, LevelFailController (scene-callable OnRetryClicked) and TimedMessage (Show).
void RegisterEndScreens();
