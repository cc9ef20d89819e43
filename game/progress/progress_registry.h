#pragma once
// Stars, the level map and the finale.
void RegisterProgress();
