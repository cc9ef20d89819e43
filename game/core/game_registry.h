#pragma once
// Registers every engine unit and game component with the engine.
void RegisterGame();
