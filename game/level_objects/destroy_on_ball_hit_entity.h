#pragma once
// DestroyOnBallHitEntity: a level object that vanishes when the ball hits it.
// Its contacts never shake the camera, and its body keeps the velocities it
// had when it vanished.
#include "game/level_objects/entity.h"

class DestroyOnBallHitEntity : public Entity {
public:
    void OnContactBegin(const platform::Contact& contact) override;
};
