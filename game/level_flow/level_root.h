#pragma once
// LevelRoot: sits on the root object of every level scene. Before its first
// frame it hands the level's active Entity components (itself and below, in
// hierarchy order) to the level controller, which is waiting for them.
#include "platform/core/component.h"

class LevelRoot : public platform::Component {
public:
    void Start() override;
};
