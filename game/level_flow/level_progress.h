#pragma once
// What the level bar shows: the share of the pieces that must fall (striped)
// that have fallen. Dotted pieces standing where they should, framed pieces
// and the bomb, glass and vortex are no progress, so the bar is empty until
// the throw knocks something off and full once every striped piece is down.
// A level without striped pieces has nothing left to do: full.
#include <vector>

#include "game/level_objects/entity.h"
#include "platform/core/ref.h"

float LevelProgress(const std::vector<platform::Ref<Entity>>& entities, const Entity::FallLine& fallLine);
