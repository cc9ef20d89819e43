#pragma once
// Registers LevelWinController and LevelFailController (scene-callable OnRetryClicked).
void RegisterEndScreens();
