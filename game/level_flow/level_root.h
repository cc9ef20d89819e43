#pragma once
// LevelRoot: sits on the root object of every level scene. Before its first
// frame it hands the level's active Entity components (itself and below, in
// hierarchy order) to the level controller, which is waiting for them.
// Scene field: teaches (the mechanics the level is about, for the level tools:
// "bomb", "glass", "vortex", "back"; the game itself does not read it).
#include <string>
#include <vector>

#include "platform/core/component.h"

class LevelRoot : public platform::Component {
public:
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

    std::vector<std::string> teaches;
};
