#pragma once
// Registers LevelController, LevelRoot and SaveManager.
void RegisterLevelFlow();
