#pragma once
// Registers Entity, BombEntity, DestroyOnBallHitEntity, VortexEntity and SetPhysicsMaterialToColliders.
void RegisterLevelObjects();
