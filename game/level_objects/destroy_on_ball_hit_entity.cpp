/*
 * Deactivates the object on a ball contact and plays the shatter effect at its position. The base
 * handler is never called, so its knock sound is skipped too.
 */
#include "game/level_objects/destroy_on_ball_hit_entity.h"

#include "game/effects/level_effects.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

void DestroyOnBallHitEntity::OnContactBegin(const platform::Contact& contact) {
    if (!contact.otherCollider || !contact.otherCollider->CompareTag("Ball")) return;
    GetGameObject().SetActive(false);
    if (LevelEffects* effects = LevelEffects::Instance.GetOrNull()) effects->Shatter(GetTransform().Position());
}
